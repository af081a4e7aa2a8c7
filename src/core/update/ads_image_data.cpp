#include "core/update/ads_image_data.h"

#include "core/update/text_lines.h"
#include "core/update/update_info_file.h"

#include <fstream>
#include <iterator>
#include <optional>
#include <system_error>

namespace bvlc {

namespace {

std::optional<ByteVector> ReadWholeFile(const std::filesystem::path& path) {
    std::error_code error;
    const auto size = std::filesystem::file_size(path, error);
    if (error || size > kMaxUpdateInfoBytes) {
        return std::nullopt;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return std::nullopt;
    }
    ByteVector bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) {
        return std::nullopt;
    }
    return bytes;
}

} // namespace

bool TAdsImageData::LoadUpdFile(const std::filesystem::path& aFilename) {
    const auto bytes = ReadWholeFile(aFilename);
    return bytes && LoadUpdFileFromStream(*bytes);
}

bool TAdsImageData::LoadUpdFileFromStream(std::span<const std::uint8_t> aStream) {
    const auto opened = OpenUpdateInfoFile(aStream);
    const auto* payload = std::get_if<ByteVector>(&opened);
    if (!payload) {
        return false;
    }
    auto parsed = ParseUpdateInfoPayload(*payload);
    if (parsed.damaged) {
        return false;
    }
    if (parsed.header) {
        // Version and flags count even when the section count is wrong.
        FUpdVersion = parsed.header->version;
        FFlags = parsed.header->flags;
    }
    if (!parsed.sections) {
        return false;
    }
    FSections = std::move(*parsed.sections);
    return true;
}

std::vector<std::string> TAdsImageData::GetUpdateText(bool aGerman) const {
    return SplitTextLines(Section(aGerman ? UpdSection::TxtGer : UpdSection::TxtEng));
}

std::string TAdsImageData::GetUpdateLink(bool aGerman) const {
    const auto lines = SplitTextLines(Section(UpdSection::Links));
    if (aGerman && !lines.empty()) {
        return lines[0];
    }
    return lines.size() >= 2 ? lines[1] : std::string();
}

std::string TAdsImageData::PictureLinkFor(bool aGerman) const {
    const auto lines = SplitTextLines(Section(UpdSection::Links));
    if (lines.size() < 2) {
        return {};
    }
    return aGerman ? lines[0] : lines[1];
}

const ByteVector& TAdsImageData::PictureFor(bool aGerman) const {
    const auto& german = Section(UpdSection::ImgGer);
    return aGerman && !german.empty() ? german : Section(UpdSection::ImgEng);
}

} // namespace bvlc
