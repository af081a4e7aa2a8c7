#include "core/check/hosters/gone_page.h"

#include "core/text/ascii_case.h"
#include "core/text/html_entity.h"
#include "core/text/text_decoding.h"

#include <array>

namespace bvlc {

namespace {

constexpr auto GoneWords = std::to_array<std::string_view>({
    "not found",
    "deleted",
    "removed",
    "no longer available",
    "not available anymore",
    "does not exist",
    "doesn't exist",
    "404",
    "410",
    "nicht gefunden",
    "gelöscht",
    "entfernt",
    "nicht mehr verfügbar",
    "nicht mehr vorhanden",
    "existiert nicht",
    "geloescht",
    "nicht mehr verfuegbar",
});

// A title or heading longer than this is no title a person reads; the rest is not looked at.
constexpr std::size_t MaxElementBytes = 1024;
// Evidence is shown in a tooltip and written into exports: a line, not a page.
constexpr std::size_t MaxEvidenceBytes = 200;

bool isTagNameEnd(char c) {
    return c == '>' || c == '/' || c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// Where the first element `<name …>` starts its content, searching from `from`; npos when none.
std::size_t contentStart(std::string_view lowerPage, std::string_view name, std::size_t from = 0) {
    const std::string open = "<" + std::string(name);
    for (std::size_t at = lowerPage.find(open, from); at != std::string_view::npos;
         at = lowerPage.find(open, at + 1)) {
        const std::size_t afterName = at + open.size();
        if (afterName < lowerPage.size() && isTagNameEnd(lowerPage[afterName])) {
            const std::size_t tagEnd = lowerPage.find('>', afterName);
            return tagEnd == std::string_view::npos ? std::string_view::npos : tagEnd + 1;
        }
    }
    return std::string_view::npos;
}

// The raw content of the first `<name>…</name>`; nothing when there is no such element.
std::optional<std::string_view> elementContent(std::string_view page, std::string_view lowerPage,
                                               std::string_view name) {
    const std::size_t start = contentStart(lowerPage, name);
    if (start == std::string_view::npos)
        return std::nullopt;
    const std::size_t end = lowerPage.find("</" + std::string(name), start);
    const std::size_t length =
        std::min(end == std::string_view::npos ? page.size() - start : end - start, MaxElementBytes);
    return page.substr(start, length);
}

// The first <h1> or <h2>, whichever comes first in the page.
std::optional<std::string_view> firstHeading(std::string_view page, std::string_view lowerPage) {
    const std::size_t h1 = contentStart(lowerPage, "h1");
    const std::size_t h2 = contentStart(lowerPage, "h2");
    if (h1 == std::string_view::npos && h2 == std::string_view::npos)
        return std::nullopt;
    return elementContent(page, lowerPage, h1 <= h2 ? "h1" : "h2");
}

// Control characters count as blanks: evidence is shown and exported, and must not break a line.
bool isBlankOrControl(char c) {
    const auto byte = static_cast<unsigned char>(c);
    return byte <= 0x20 || byte == 0x7F;
}

// A cut made by a byte limit may split the last character; it is dropped so that the rest can
// still be recognised as UTF-8.
std::string_view withoutCutCharacter(std::string_view text) {
    std::size_t lead = text.size();
    while (lead > 0 && text.size() - lead < 4 && (static_cast<unsigned char>(text[lead - 1]) & 0xC0) == 0x80)
        --lead;
    if (lead == 0)
        return text;
    const auto byte = static_cast<unsigned char>(text[lead - 1]);
    const std::size_t length = byte < 0xC0 ? 1 : byte < 0xE0 ? 2 : byte < 0xF0 ? 3 : 4;
    return text.size() - (lead - 1) < length ? text.substr(0, lead - 1) : text;
}

std::string asUtf8(std::string_view bytes) {
    return isValidUtf8(bytes) ? std::string(bytes) : decodeLatin1(bytes);
}

// Inner tags dropped, entities decoded, runs of blanks made one space. Bytes that are no UTF-8
// are read as ISO-8859-1, the usual encoding of older German pages.
std::string visibleText(std::string_view content) {
    const std::string utf8 = asUtf8(withoutCutCharacter(content));
    std::string text;
    bool inTag = false;
    for (std::size_t at = 0; at < utf8.size(); ++at) {
        char c = utf8[at];
        if (inTag) {
            inTag = c != '>';
            continue;
        }
        if (c == '<') {
            inTag = true;
            continue;
        }
        if (const std::optional<DecodedEntity> entity =
                c == '&' ? decodeHtmlEntity(std::string_view(utf8).substr(at)) : std::nullopt) {
            at += entity->length - 1;
            if (entity->utf8.size() > 1 && entity->utf8 != "\u00A0") {
                text += entity->utf8;
                continue;
            }
            c = entity->utf8.size() == 1 ? entity->utf8[0] : ' ';
        }
        if (isBlankOrControl(c)) {
            if (!text.empty() && text.back() != ' ')
                text.push_back(' ');
            continue;
        }
        text.push_back(c);
    }
    while (!text.empty() && text.back() == ' ')
        text.pop_back();
    return text;
}

// Lower case for A–Z and the German capitals Ä, Ö, Ü, which are all the words above need.
std::string foldedCase(std::string_view text) {
    std::string folded = asciiLower(text);
    for (std::size_t at = 0; at + 1 < folded.size(); ++at) {
        const auto next = static_cast<unsigned char>(folded[at + 1]);
        if (static_cast<unsigned char>(folded[at]) == 0xC3 && (next == 0x84 || next == 0x96 || next == 0x9C))
            folded[at + 1] = static_cast<char>(next + 0x20);
    }
    return folded;
}

bool isWordCharacter(char c) {
    const auto byte = static_cast<unsigned char>(c);
    return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || byte >= 0x80;
}

// "404.zip", "deleted_scenes.mkv", "report-removed-v2.pdf", "files/404/song.mp3": a word joined
// to others by these is part of a name, not a statement of the page. A full stop or a dash
// between blanks still ends or parts a statement.
bool isNameJoint(char c) {
    return c == '.' || c == '_' || c == '-' || c == '/';
}

bool joinedBefore(std::string_view folded, std::size_t at) {
    return at >= 2 && isNameJoint(folded[at - 1]) && isWordCharacter(folded[at - 2]);
}

bool joinedAfter(std::string_view folded, std::size_t end) {
    return end + 1 < folded.size() && isNameJoint(folded[end]) && isWordCharacter(folded[end + 1]);
}

bool holdsWord(std::string_view folded, std::string_view word) {
    for (std::size_t at = folded.find(word); at != std::string_view::npos; at = folded.find(word, at + 1)) {
        const std::size_t end = at + word.size();
        const bool startsWord = at == 0 || (!isWordCharacter(folded[at - 1]) && !joinedBefore(folded, at));
        const bool endsWord =
            end == folded.size() || (!isWordCharacter(folded[end]) && !joinedAfter(folded, end));
        if (startsWord && endsWord)
            return true;
    }
    return false;
}

bool saysGone(std::string_view text) {
    const std::string folded = foldedCase(text);
    for (const std::string_view word : GoneWords)
        if (holdsWord(folded, word))
            return true;
    return false;
}

// Cut at a character boundary, so that the evidence stays UTF-8.
std::string shortened(std::string text) {
    if (text.size() <= MaxEvidenceBytes)
        return text;
    std::size_t cut = MaxEvidenceBytes;
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80)
        --cut;
    text.resize(cut);
    return text + "…";
}

} // namespace

std::span<const std::string_view> goneWords() {
    return GoneWords;
}

std::optional<std::string> pageSaysFileIsGone(std::string_view html) {
    const std::string_view page = html.substr(0, std::min(html.size(), GonePageScanBytes));
    const std::string lowerPage = asciiLower(page);
    for (const std::optional<std::string_view> content :
         {elementContent(page, lowerPage, "title"), firstHeading(page, lowerPage)}) {
        if (!content)
            continue;
        std::string text = visibleText(*content);
        if (saysGone(text))
            return shortened(std::move(text));
    }
    return std::nullopt;
}

} // namespace bvlc
