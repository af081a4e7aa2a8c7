#include "core/check/hosters/page_text.h"

#include "core/text/ascii_case.h"
#include "core/text/html_entity.h"
#include "core/text/printable_text.h"
#include "core/text/text_decoding.h"

namespace bvlc {

namespace {

constexpr std::size_t LongestElementText = 4096;
constexpr std::string_view Ellipsis = "…";

bool isBlank(unsigned char c) {
    return c <= 0x20 || c == 0x7F;
}

// The text is valid UTF-8: the cut must not split a character.
std::string cutAt(std::string text, std::size_t maxBytes) {
    if (text.size() <= maxBytes)
        return text;
    std::size_t end = maxBytes > Ellipsis.size() ? maxBytes - Ellipsis.size() : 0;
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80)
        --end;
    text.resize(end);
    while (!text.empty() && text.back() == ' ')
        text.pop_back();
    return text.append(Ellipsis);
}

std::size_t findIgnoringCase(std::string_view text, std::string_view wanted, std::size_t from) {
    // Every wanted text starts with '<': look only where one is.
    for (std::size_t at = text.find('<', from); at != std::string_view::npos; at = text.find('<', at + 1))
        if (asciiEqualsIgnoringCase(text.substr(at, wanted.size()), wanted))
            return at;
    return std::string_view::npos;
}

std::string_view elementText(std::string_view html, std::string_view name) {
    const std::string open = "<" + std::string(name);
    std::size_t start = 0;
    for (;;) {
        start = findIgnoringCase(html, open, start);
        if (start == std::string_view::npos)
            return {};
        const std::size_t after = start + open.size();
        // "<title>" or "<title lang=…>", not "<titles>"
        if (after < html.size() && (html[after] == '>' || isBlank(static_cast<unsigned char>(html[after]))))
            break;
        start = after;
    }
    const std::size_t textStart = html.find('>', start);
    if (textStart == std::string_view::npos)
        return {};
    const std::string_view rest = html.substr(textStart + 1, LongestElementText);
    const std::size_t end = findIgnoringCase(rest, "</" + std::string(name), 0);
    return rest.substr(0, end);
}

} // namespace

std::string displayText(std::string_view bytes, std::size_t maxBytes) {
    // More is never shown; decoding every byte of a 10 MB match would be waste.
    const std::string utf8 = decodeLinkFileText(std::string(bytes.substr(0, maxBytes * 4 + 16)));
    std::string text;
    text.reserve(std::min(utf8.size(), maxBytes + 8));
    bool pendingSpace = false;
    for (std::size_t i = 0; i < utf8.size() && text.size() <= maxBytes; ++i) {
        const auto byte = static_cast<unsigned char>(utf8[i]);
        if (isBlank(byte)) {
            pendingSpace = !text.empty();
            continue;
        }
        if (pendingSpace)
            text += ' ';
        pendingSpace = false;
        if (byte == '&') {
            if (const auto entity = decodeHtmlEntity(std::string_view(utf8).substr(i))) {
                text += entity->utf8 == "\xC2\xA0" ? " " : entity->utf8;
                i += entity->length - 1;
                continue;
            }
        }
        text += utf8[i];
    }
    return cutAt(withoutFormatCharacters(text), maxBytes);
}

std::string_view pageTitle(std::string_view html) {
    return elementText(html, "title");
}

} // namespace bvlc
