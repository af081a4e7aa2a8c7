#include "core/check/hosters/content_disposition.h"

#include "core/check/http/url_parts.h"
#include "core/text/ascii_case.h"
#include "core/text/printable_text.h"
#include "core/text/text_decoding.h"

#include <vector>

namespace bvlc {

namespace {

struct Parameter {
    std::string name; // lower case
    std::string value;
};

bool isBlank(char c) {
    return c == ' ' || c == '\t';
}

std::string_view trimmed(std::string_view text) {
    while (!text.empty() && isBlank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && isBlank(text.back()))
        text.remove_suffix(1);
    return text;
}

int hexValue(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    const char lower = asciiLower(c);
    if (lower >= 'a' && lower <= 'f')
        return lower - 'a' + 10;
    return -1;
}

// A '%' not followed by two hex digits stays as it is: servers write such names, and a name
// that shows the odd percent sign is better than none.
std::string percentDecoded(std::string_view text) {
    std::string decoded;
    decoded.reserve(text.size());
    for (std::size_t at = 0; at < text.size(); ++at) {
        if (text[at] == '%' && at + 2 < text.size()) {
            const int high = hexValue(text[at + 1]);
            const int low = hexValue(text[at + 2]);
            if (high >= 0 && low >= 0) {
                decoded.push_back(static_cast<char>(high * 16 + low));
                at += 2;
                continue;
            }
        }
        decoded.push_back(text[at]);
    }
    return decoded;
}

// Reads `"…"` from the start of text, undoing backslash escapes; returns the value and how many
// bytes it took. An unclosed string runs to the end of the text.
std::pair<std::string, std::size_t> readQuotedString(std::string_view text) {
    std::string value;
    std::size_t at = 1;
    for (; at < text.size() && text[at] != '"'; ++at) {
        if (text[at] == '\\' && at + 1 < text.size())
            ++at;
        value.push_back(text[at]);
    }
    return {value, at < text.size() ? at + 1 : at};
}

// The parameters after the disposition type. A header that starts with a parameter (no type) is
// read too: some servers send one.
std::vector<Parameter> parameters(std::string_view header) {
    std::vector<Parameter> found;
    std::size_t at = 0;
    while (at < header.size()) {
        const std::size_t end = header.find_first_of(";=", at);
        if (end == std::string_view::npos)
            break;
        if (header[end] == ';') {
            at = end + 1;
            continue;
        }
        Parameter parameter;
        parameter.name = asciiLower(trimmed(header.substr(at, end - at)));
        at = end + 1;
        while (at < header.size() && isBlank(header[at]))
            ++at;
        if (at < header.size() && header[at] == '"') {
            auto [value, length] = readQuotedString(header.substr(at));
            parameter.value = std::move(value);
            at += length;
        } else {
            const std::size_t valueEnd = std::min(header.find(';', at), header.size());
            parameter.value = std::string(trimmed(header.substr(at, valueEnd - at)));
            at = valueEnd;
        }
        found.push_back(std::move(parameter));
        const std::size_t next = header.find(';', at);
        at = next == std::string_view::npos ? header.size() : next + 1;
    }
    return found;
}

// RFC 8187: charset "'" [language] "'" percent-encoded bytes. Other charsets than UTF-8 and
// ISO-8859-1 are not understood, and neither is UTF-8 that is not well-formed: then `filename`
// decides.
std::optional<std::string> decodeExtendedValue(std::string_view value) {
    const std::size_t firstQuote = value.find('\'');
    if (firstQuote == std::string_view::npos)
        return std::nullopt;
    const std::size_t secondQuote = value.find('\'', firstQuote + 1);
    if (secondQuote == std::string_view::npos)
        return std::nullopt;
    const std::string charset = asciiLower(trimmed(value.substr(0, firstQuote)));
    const std::string bytes = percentDecoded(value.substr(secondQuote + 1));
    if (charset == "utf-8")
        return isValidUtf8(bytes) ? std::optional(bytes) : std::nullopt;
    if (charset == "iso-8859-1")
        return decodeLatin1(bytes);
    return std::nullopt;
}

std::string asUtf8(std::string_view bytes) {
    return isValidUtf8(bytes) ? std::string(bytes) : decodeLatin1(bytes);
}

bool isControl(char32_t codePoint) {
    return codePoint < 0x20 || (codePoint >= 0x7F && codePoint <= 0x9F);
}

// Decodes one UTF-8 character of well-formed text; returns it and its length.
std::pair<char32_t, std::size_t> nextCodePoint(std::string_view text) {
    const auto lead = static_cast<unsigned char>(text[0]);
    const std::size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    char32_t value = length == 1 ? lead : lead & (0x7F >> length);
    for (std::size_t at = 1; at < length && at < text.size(); ++at)
        value = (value << 6) | (static_cast<unsigned char>(text[at]) & 0x3F);
    return {value, std::min(length, text.size())};
}

// Well-formed UTF-8 in; the last path segment without control characters out, cut to the cap.
std::string safeFileName(std::string_view utf8) {
    const std::size_t lastSeparator = utf8.find_last_of("/\\");
    if (lastSeparator != std::string_view::npos)
        utf8.remove_prefix(lastSeparator + 1);
    const std::string visible = withoutFormatCharacters(utf8);
    utf8 = visible;
    std::string name;
    while (!utf8.empty()) {
        const auto [codePoint, length] = nextCodePoint(utf8);
        if (!isControl(codePoint)) {
            if (name.size() + length > MaxFileNameBytes)
                break;
            name.append(utf8.substr(0, length));
        }
        utf8.remove_prefix(length);
    }
    const std::string_view kept = trimmed(name);
    if (kept.empty() || kept == "." || kept == "..")
        return {};
    return std::string(kept);
}

std::optional<std::string> nonEmpty(std::string name) {
    return name.empty() ? std::nullopt : std::optional(std::move(name));
}

} // namespace

std::optional<std::string> fileNameFromContentDisposition(std::string_view headerValue) {
    const std::vector<Parameter> found = parameters(headerValue);
    for (const Parameter& parameter : found) {
        if (parameter.name != "filename*")
            continue;
        if (const std::optional<std::string> decoded = decodeExtendedValue(parameter.value))
            if (std::optional<std::string> name = nonEmpty(safeFileName(*decoded)))
                return name;
        break; // only the first filename* counts
    }
    for (const Parameter& parameter : found)
        if (parameter.name == "filename")
            return nonEmpty(safeFileName(asUtf8(parameter.value)));
    return std::nullopt;
}

std::string fileNameFromUrlPath(std::string_view link) {
    const std::string pathAndQuery = getUrlPathAndParams(link);
    const std::string_view path = std::string_view(pathAndQuery).substr(0, pathAndQuery.find('?'));
    const std::string_view lastSegment = path.substr(path.find_last_of('/') + 1);
    return safeFileName(repairUtf8(percentDecoded(lastSegment)));
}

} // namespace bvlc
