#include "core/intake/web_link_scanner.h"

#include "core/intake/link_text.h"
#include "core/text/html_entity.h"

#include <algorithm>
#include <array>
#include <cstdint>

namespace bvlc {

namespace {

constexpr std::string_view SchemeEnd = "://";
constexpr std::string_view OpeningBrackets = "([{";
constexpr std::string_view ClosingBrackets = ")]}";
// Left out at a link's end: sentence punctuation, Markdown's emphasis marks and a table's bar.
constexpr std::string_view TrailingMarks = ".,;:!?*_|";
// Where forum posts join links without a blank: "https://a/1.rar,https://a/2.rar".
constexpr std::string_view Joiners = ",;|";
// BBCode tags that may follow a link at once: "[url]https://h/a[/url]", "https://h/a[img]".
constexpr std::array<std::string_view, 18> BbcodeTags{
    "url",  "img",   "b",    "i",      "u",    "s",     "quote",   "code",  "spoiler",
    "hide", "color", "size", "center", "list", "email", "youtube", "video", "media"};
// quote marks that end a link only when one of them opens it: an apostrophe may sit in a path.
constexpr std::string_view PairedQuotes = "'`";
// What may stand between an opening quote and the link: "('https://…')".
constexpr std::string_view OpeningMarks = "([{<\"'`";
constexpr std::size_t OpeningMarksLookBack = 8;

// UTF-8 spaces, invisible separators and typographic quotes: text copied from web pages and
// word processors puts them right after links.
constexpr std::array<std::string_view, 21> WideEnds{
    "\xC2\xA0",     // no-break space
    "\xC2\xAB",     // «
    "\xC2\xBB",     // »
    "\xE2\x80\x8B", // zero width space
    "\xE2\x80\x98", // ‘
    "\xE2\x80\x99", // ’
    "\xE2\x80\x9C", // “
    "\xE2\x80\x9D", // ”
    "\xE2\x80\xA6", // … (a sentence cut short)
    "\xE2\x80\xA8", // line separator
    "\xE2\x80\xA9", // paragraph separator
    "\xE2\x80\xAF", // narrow no-break space
    "\xE2\x80\xB9", // ‹
    "\xE2\x80\xBA", // ›
    "\xE2\x81\x9F", // medium mathematical space
    "\xE2\x81\xA0", // word joiner
    "\xE3\x80\x80", // ideographic space
    "\xE3\x80\x8C", // 「
    "\xE3\x80\x8D", // 」
    "\xEF\xBB\xBF", // zero width no-break space
    "\xEF\xBD\x9C", // ｜ (full-width bar, which Asian text puts between links)
};

bool isAsciiAlnum(char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool isNonAscii(char c) {
    return static_cast<unsigned char>(c) >= 0x80;
}

bool isWideSpaceOrQuote(std::string_view rest) {
    // U+0080 to U+009F: the C1 control characters (NEL among them) end a link like C0 ones.
    if (rest.size() >= 2 && rest[0] == '\xC2' && static_cast<unsigned char>(rest[1]) <= 0x9F)
        return true;
    // U+2000 to U+200A: the typographic spaces.
    if (rest.size() >= 3 && rest[0] == '\xE2' && rest[1] == '\x80') {
        const auto third = static_cast<unsigned char>(rest[2]);
        if (third >= 0x80 && third <= 0x8A)
            return true;
    }
    for (std::string_view wide : WideEnds) {
        if (rest.starts_with(wide))
            return true;
    }
    return false;
}

// What a byte of a link may be; all but Plain need a closer look, and they are rare in links.
enum class ByteRole : std::uint8_t {
    Plain,
    End,
    Reference,
    OpeningBracket,
    ClosingBracket,
    PairedQuote,
    Joiner,
    NonAscii
};

constexpr std::array<ByteRole, 256> makeByteRoles() {
    std::array<ByteRole, 256> roles{};
    for (std::size_t byte = 0; byte < roles.size(); ++byte) {
        const auto c = static_cast<char>(byte);
        if (byte <= 32 || byte == 0x7F || c == '<' || c == '>' || c == '"')
            roles[byte] = ByteRole::End;
        else if (byte >= 0x80)
            roles[byte] = ByteRole::NonAscii;
        else if (c == '&')
            roles[byte] = ByteRole::Reference;
        else if (OpeningBrackets.find(c) != std::string_view::npos)
            roles[byte] = ByteRole::OpeningBracket;
        else if (ClosingBrackets.find(c) != std::string_view::npos)
            roles[byte] = ByteRole::ClosingBracket;
        else if (PairedQuotes.find(c) != std::string_view::npos)
            roles[byte] = ByteRole::PairedQuote;
        else if (Joiners.find(c) != std::string_view::npos)
            roles[byte] = ByteRole::Joiner;
    }
    return roles;
}

constexpr std::array<ByteRole, 256> ByteRoles = makeByteRoles();

ByteRole roleOf(char c) {
    return ByteRoles[static_cast<unsigned char>(c)];
}

// Where the scheme of the "://" at mark starts, when it is a web scheme that begins a word.
std::optional<std::size_t> webSchemeStart(std::string_view text, std::size_t mark) {
    for (const std::size_t schemeLength : {std::size_t{5}, std::size_t{4}}) {
        if (mark < schemeLength)
            continue;
        const std::size_t start = mark - schemeLength;
        if (hasWebScheme(text.substr(start)) && (start == 0 || !isAsciiAlnum(text[start - 1])))
            return start;
    }
    return std::nullopt;
}

bool hostMayStartWith(char c) {
    return isAsciiAlnum(c) || isNonAscii(c) || c == '[';
}

char asciiLowerChar(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// "[/url]", "[/B]", "[*]", or an opening tag such as "[img]" or "[url=": the link ends before it.
bool startsBbcodeTag(std::string_view rest) {
    if (rest.starts_with("[*]"))
        return true; // a list item
    std::size_t at = 1;
    const bool closing = rest.size() > at && rest[at] == '/';
    if (closing)
        ++at;
    const std::size_t nameStart = at;
    while (at < rest.size() && asciiLowerChar(rest[at]) >= 'a' && asciiLowerChar(rest[at]) <= 'z')
        ++at;
    if (at == nameStart || at >= rest.size() || (rest[at] != ']' && (closing || rest[at] != '=')))
        return false;
    std::string name(rest.substr(nameStart, at - nameStart));
    for (char& c : name)
        c = asciiLowerChar(c);
    return closing || std::find(BbcodeTags.begin(), BbcodeTags.end(), name) != BbcodeTags.end();
}

// Leaves out the marks at the end of a link that the text, not the link, put there. An
// apostrophe counts when it has no partner in the link ("…/file.zip'"), unlike in "…/'quoted'".
void dropTrailingMarks(std::string& link) {
    auto apostrophes = std::count(link.begin(), link.end(), '\'');
    while (!link.empty()) {
        const char last = link.back();
        const bool trailing =
            last == '\'' ? apostrophes % 2 == 1 : TrailingMarks.find(last) != std::string_view::npos;
        if (!trailing)
            break;
        apostrophes -= last == '\'' ? 1 : 0;
        link.pop_back();
    }
}

// The paired quote marks among the opening marks right before the link.
std::string closingQuotesFor(std::string_view text, std::size_t start) {
    std::string quotes;
    for (std::size_t at = start; at > 0 && start - at < OpeningMarksLookBack; --at) {
        const char mark = text[at - 1];
        if (OpeningMarks.find(mark) == std::string_view::npos)
            break;
        if (PairedQuotes.find(mark) != std::string_view::npos && quotes.find(mark) == std::string::npos)
            quotes += mark;
    }
    return quotes;
}

// Reads the link that starts at start up to its end; character references are decoded on the way
// and take part in the end rules as the characters they stand for.
class LinkReader {
public:
    LinkReader(std::string_view text, std::size_t start)
        : m_text(text), m_at(start), m_copiedUpTo(start), m_closingQuotes(closingQuotesFor(text, start)) {}

    FoundLink read() {
        while (m_at < m_text.size()) {
            if (roleOf(m_text[m_at]) == ByteRole::Plain)
                ++m_at;
            else if (!takeOther())
                break;
        }
        m_link.append(m_text.substr(m_copiedUpTo, m_at - m_copiedUpTo));
        dropTrailingMarks(m_link);
        return FoundLink{std::move(m_link), m_at};
    }

private:
    // Takes the character at m_at into the link; false when it ends the link instead.
    bool takeOther() {
        if (roleOf(m_text[m_at]) == ByteRole::Reference) {
            if (const auto entity = decodeHtmlEntity(m_text.substr(m_at)))
                return takeDecoded(*entity);
            ++m_at;
            return true;
        }
        if (!fits(m_text.substr(m_at)))
            return false;
        ++m_at;
        return true;
    }

    bool takeDecoded(const DecodedEntity& entity) {
        if (!fits(entity.utf8))
            return false;
        m_link.append(m_text.substr(m_copiedUpTo, m_at - m_copiedUpTo));
        m_link.append(entity.utf8);
        m_at += entity.length;
        m_copiedUpTo = m_at;
        return true;
    }

    // Whether the character at the front of rest belongs to the link; counts brackets on the way.
    bool fits(std::string_view rest) {
        const char c = rest.front();
        switch (roleOf(c)) {
        case ByteRole::End:
            return false;
        case ByteRole::NonAscii:
            return !isWideSpaceOrQuote(rest);
        case ByteRole::PairedQuote:
            return m_closingQuotes.find(c) == std::string::npos;
        case ByteRole::OpeningBracket:
            if (c == '[' && startsBbcodeTag(rest))
                return false;
            ++m_openBrackets[OpeningBrackets.find(c)];
            return true;
        case ByteRole::Joiner:
            return !hasWebScheme(rest.substr(1));
        case ByteRole::ClosingBracket:
            return closeBracket(ClosingBrackets.find(c));
        case ByteRole::Plain:
        case ByteRole::Reference:
            return true;
        }
        return true;
    }

    bool closeBracket(std::size_t kind) {
        if (m_openBrackets[kind] == 0)
            return false;
        --m_openBrackets[kind];
        return true;
    }

    std::string_view m_text;
    std::size_t m_at;
    std::size_t m_copiedUpTo;
    std::string m_closingQuotes;
    std::string m_link;
    std::array<std::size_t, 3> m_openBrackets{};
};

} // namespace

std::optional<FoundLink> findWebLink(std::string_view text, std::size_t from) {
    while (from < text.size()) {
        const std::size_t mark = text.find(SchemeEnd, from);
        if (mark == std::string_view::npos)
            return std::nullopt;
        const std::size_t hostStart = mark + SchemeEnd.size();
        const std::optional<std::size_t> start = webSchemeStart(text, mark);
        if (!start || hostStart >= text.size() || !hostMayStartWith(text[hostStart])) {
            from = hostStart;
            continue;
        }
        FoundLink found = LinkReader(text, *start).read();
        found.start = *start;
        if (found.link.size() > hostStart - *start)
            return found;
        from = found.resumeAt;
    }
    return std::nullopt;
}

} // namespace bvlc
