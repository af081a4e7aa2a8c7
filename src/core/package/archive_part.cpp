#include "core/package/archive_part.h"

#include "core/text/ascii_case.h"

#include <charconv>

namespace bvlc {

namespace {

// Part numbers above this are taken for something else than a part (a year, a build number).
constexpr std::uint32_t HighestPartNumber = 9999;

bool isDigits(std::string_view text) {
    return !text.empty() && text.find_first_not_of("0123456789") == std::string_view::npos;
}

std::optional<std::uint32_t> partNumber(std::string_view digits) {
    if (!isDigits(digits) || digits.size() > 4)
        return std::nullopt;
    std::uint32_t number = 0;
    std::from_chars(digits.data(), digits.data() + digits.size(), number);
    if (number > HighestPartNumber)
        return std::nullopt;
    return number;
}

bool endsWithIgnoringCase(std::string_view text, std::string_view suffix) {
    return text.size() >= suffix.size() &&
           asciiEqualsIgnoringCase(text.substr(text.size() - suffix.size()), suffix);
}

// "name.part3.rar" → name.rar, its third part.
std::optional<ArchivePart> rarPart(std::string_view name) {
    if (!endsWithIgnoringCase(name, ".rar"))
        return std::nullopt;
    const std::string_view stem = name.substr(0, name.size() - 4);
    const std::size_t dot = stem.rfind('.');
    if (dot == std::string_view::npos || dot == 0)
        return std::nullopt;
    const std::string_view label = stem.substr(dot + 1);
    if (label.size() <= 4 || !asciiEqualsIgnoringCase(label.substr(0, 4), "part"))
        return std::nullopt;
    const std::optional<std::uint32_t> number = partNumber(label.substr(4));
    if (!number || *number == 0)
        return std::nullopt;
    return ArchivePart{SplitStyle::RarParts,
                       std::string(stem.substr(0, dot)) + std::string(name.substr(stem.size())), *number};
}

// "name.r00" is the second volume after "name.rar"; "name.z01" the first of a zip split.
std::optional<ArchivePart> letterVolume(std::string_view stem, std::string_view extension) {
    if (extension.size() != 3 || !isDigits(extension.substr(1)))
        return std::nullopt;
    const std::uint32_t digits = *partNumber(extension.substr(1));
    const char letter = asciiLower(extension[0]);
    if (letter == 'r')
        return ArchivePart{SplitStyle::RarVolumes, std::string(stem) + ".rar", digits + 2};
    if (letter == 'z' && digits > 0)
        return ArchivePart{SplitStyle::ZipSplit, std::string(stem) + ".zip", digits};
    return std::nullopt;
}

} // namespace

std::optional<ArchivePart> archivePartOfName(std::string_view fileName) {
    if (std::optional<ArchivePart> part = rarPart(fileName))
        return part;
    const std::size_t dot = fileName.rfind('.');
    if (dot == std::string_view::npos || dot == 0)
        return std::nullopt;
    const std::string_view stem = fileName.substr(0, dot);
    const std::string_view extension = fileName.substr(dot + 1);
    if (extension.size() == 3 && isDigits(extension))
        return ArchivePart{SplitStyle::Numbered, std::string(stem), *partNumber(extension)};
    if (std::optional<ArchivePart> volume = letterVolume(stem, extension))
        return volume;
    if (asciiEqualsIgnoringCase(extension, "rar"))
        return ArchivePart{SplitStyle::RarVolumes, std::string(fileName), 1, true, false};
    if (asciiEqualsIgnoringCase(extension, "zip"))
        return ArchivePart{SplitStyle::ZipSplit, std::string(fileName), 0, true, true};
    return std::nullopt;
}

} // namespace bvlc
