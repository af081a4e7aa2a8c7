#include "core/check/hosters/file_facts.h"

#include "core/check/hosters/content_disposition.h"
#include "core/check/http/header_value.h"
#include "core/check/http/url_parts.h"
#include "core/text/ascii_case.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <optional>

namespace bvlc {

namespace {

constexpr std::array<std::string_view, 52> FileExtensions = {
    "zip", "rar",  "7z",  "tar",  "gz",  "tgz",  "bz2",  "xz",   "zst",  "iso",  "img", "dmg",  "cab",
    "mp4", "mkv",  "avi", "mov",  "wmv", "flv",  "webm", "m4v",  "mpg",  "mpeg", "ts",  "mp3",  "flac",
    "wav", "ogg",  "m4a", "aac",  "jpg", "jpeg", "png",  "gif",  "webp", "bmp",  "tif", "tiff", "pdf",
    "doc", "docx", "xls", "xlsx", "ppt", "pptx", "odt",  "epub", "exe",  "msi",  "apk", "deb",  "rpm",
};

// "bytes 0-0/12345" gives 12345; "*" for the total gives nothing.
std::optional<std::int64_t> rangeTotal(std::string_view value) {
    const std::size_t slash = value.rfind('/');
    if (slash == std::string_view::npos)
        return std::nullopt;
    const std::string_view total = value.substr(slash + 1);
    std::int64_t size = 0;
    const auto [end, error] = std::from_chars(total.data(), total.data() + total.size(), size);
    if (error != std::errc() || end != total.data() + total.size() || size < 0)
        return std::nullopt;
    return size;
}

std::string_view pathOf(const std::string& pathAndParams) {
    return std::string_view(pathAndParams).substr(0, pathAndParams.find('?'));
}

// "report.final.pdf" gives "pdf"; nothing when the link's last path segment has no extension.
std::optional<std::string> lastSegmentExtension(std::string_view link) {
    const std::string pathAndParams = getUrlPathAndParams(link);
    const std::string_view path = pathOf(pathAndParams);
    const std::string_view segment = path.substr(path.rfind('/') + 1);
    const std::size_t dot = segment.rfind('.');
    if (dot == std::string_view::npos || dot == 0)
        return std::nullopt;
    return std::string(segment.substr(dot + 1));
}

// "…/clip.mp4", "…/notes.txt": a name with an extension. "…/1", "…/abc123" or "…/v1.2" are ids and
// folders, which would fill the Name column with noise.
bool lastSegmentLooksLikeFileName(std::string_view link) {
    const std::optional<std::string> extension = lastSegmentExtension(link);
    if (!extension)
        return false;
    const auto isAlnum = [](char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0; };
    const auto isAlpha = [](char c) { return std::isalpha(static_cast<unsigned char>(c)) != 0; };
    return !extension->empty() && extension->size() <= 5 &&
           std::all_of(extension->begin(), extension->end(), isAlnum) &&
           std::any_of(extension->begin(), extension->end(), isAlpha);
}

} // namespace

bool pathNamesFile(std::string_view link) {
    const std::optional<std::string> extension = lastSegmentExtension(link);
    return extension && std::find(FileExtensions.begin(), FileExtensions.end(), asciiLower(*extension)) !=
                            FileExtensions.end();
}

FileFacts fileFactsOf(std::string_view link, std::string_view rawHeaders, std::int64_t contentLength) {
    FileFacts facts;
    if (const auto disposition = headerValue(rawHeaders, "content-disposition"))
        facts.name = fileNameFromContentDisposition(*disposition).value_or("");
    if (facts.name.empty() && lastSegmentLooksLikeFileName(link))
        facts.name = fileNameFromUrlPath(link);
    if (const auto range = headerValue(rawHeaders, "content-range"))
        facts.size = rangeTotal(*range);
    if (!facts.size && contentLength >= 0)
        facts.size = contentLength;
    return facts;
}

} // namespace bvlc
