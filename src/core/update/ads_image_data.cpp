/*
 * Loads an update-info file and answers questions about its texts, links and pictures. loadUpdFile
 * reads the bytes and passes them to loadUpdFileFromStream, which opens the container, parses the
 * payload and stores the result in the members. The getters for text and links split the stored
 * sections into lines on each call.
 */
#include "core/update/ads_image_data.h"

#include "core/update/text_lines.h"
#include "core/update/update_info_file.h"

#include <fstream>
#include <iterator>
#include <optional>
#include <system_error>

namespace bvlc {

namespace {

std::optional<ByteVector> readWholeFile(const std::filesystem::path& path) {
    // With an error_code, a missing file is reported without an exception; the size limit applies
    // before any content is loaded.
    std::error_code error;
    const auto size = std::filesystem::file_size(path, error);
    if (error || size > MaxUpdateInfoBytes) {
        return std::nullopt;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return std::nullopt;
    }
    // The extra parentheses keep this from being parsed as a function declaration.
    ByteVector bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) {
        return std::nullopt;
    }
    return bytes;
}

} // namespace

bool AdsImageData::loadUpdFile(const std::filesystem::path& aFilename) {
    const auto bytes = readWholeFile(aFilename);
    return bytes && loadUpdFileFromStream(*bytes);
}

bool AdsImageData::loadUpdFileFromStream(std::span<const std::uint8_t> aStream) {
    const auto opened = openUpdateInfoFile(aStream);
    const auto* payload = std::get_if<ByteVector>(&opened);
    if (!payload) {
        return false;
    }
    auto parsed = parseUpdateInfoPayload(*payload);
    if (parsed.damaged) {
        return false;
    }
    if (parsed.header) {
        // Version and flags count even when the section count is wrong.
        m_updVersion = parsed.header->version;
        m_flags = parsed.header->flags;
    }
    // Version and flags may already be new here, while the sections keep their earlier content.
    if (!parsed.sections) {
        return false;
    }
    m_sections = std::move(*parsed.sections);
    return true;
}

std::vector<std::string> AdsImageData::getUpdateText(bool aGerman) const {
    return splitTextLines(section(aGerman ? UpdSection::TxtGer : UpdSection::TxtEng));
}

std::string AdsImageData::getUpdateLink(bool aGerman) const {
    const auto lines = splitTextLines(section(UpdSection::Links));
    // With a single line, German gets it and English gets an empty string.
    if (aGerman && !lines.empty()) {
        return lines[0];
    }
    return lines.size() >= 2 ? lines[1] : std::string();
}

std::string AdsImageData::pictureLinkFor(bool aGerman) const {
    const auto lines = splitTextLines(section(UpdSection::Links));
    if (lines.size() < 2) {
        return {};
    }
    return aGerman ? lines[0] : lines[1];
}

// The reference points into m_sections, so a later successful load changes what it shows.
const ByteVector& AdsImageData::pictureFor(bool aGerman) const {
    const auto& german = section(UpdSection::ImgGer);
    return aGerman && !german.empty() ? german : section(UpdSection::ImgEng);
}

} // namespace bvlc
