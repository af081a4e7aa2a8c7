#include "core/intake/web_link_scanner.h"

#include "core/intake/link_text.h"
#include "core/text/html_entity.h"

#include <array>
#include <cstdint>

namespace bvlc {

namespace {

constexpr std::string_view kSchemeEnd = "://";
constexpr std::string_view kOpeningBrackets = "([{";
constexpr std::string_view kClosingBrackets = ")]}";
constexpr std::string_view kSentencePunctuation = ".,;:!?";
// Quote marks that end a link only when one of them opens it: an apostrophe may sit in a path.
constexpr std::string_view kPairedQuotes = "'`";
// What may stand between an opening quote and the link: "('https://…')".
constexpr std::string_view kOpeningMarks = "([{<\"'`";
constexpr std::size_t kOpeningMarksLookBack = 8;

// UTF-8 spaces, invisible separators and typographic quotes: text copied from web pages and
// word processors puts them right after links.
constexpr std::array<std::string_view, 19> kWideEnds{
    "\xC2\xA0",     // no-break space
    "\xC2\xAB",     // «
    "\xC2\xBB",     // »
    "\xE2\x80\x8B", // zero width space
    "\xE2\x80\x98", // ‘
    "\xE2\x80\x99", // ’
    "\xE2\x80\x9C", // “
    "\xE2\x80\x9D", // ”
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
};

bool IsAsciiAlnum(char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool IsNonAscii(char c) {
    return static_cast<unsigned char>(c) >= 0x80;
}

bool IsWideSpaceOrQuote(std::string_view rest) {
    // U+0080 to U+009F: the C1 control characters (NEL among them) end a link like C0 ones.
    if (rest.size() >= 2 && rest[0] == '\xC2' && static_cast<unsigned char>(rest[1]) <= 0x9F)
        return true;
    // U+2000 to U+200A: the typographic spaces.
    if (rest.size() >= 3 && rest[0] == '\xE2' && rest[1] == '\x80') {
        const auto third = static_cast<unsigned char>(rest[2]);
        if (third >= 0x80 && third <= 0x8A)
            return true;
    }
    for (std::string_view wide : kWideEnds) {
        if (rest.starts_with(wide))
            return true;
    }
    return false;
}

// What a byte of a link may be; all but Plain need a closer look, and they are rare in links.
enum class TByteRole : std::uint8_t {
    Plain,
    End,
    Reference,
    OpeningBracket,
    ClosingBracket,
    PairedQuote,
    NonAscii
};

constexpr std::array<TByteRole, 256> MakeByteRoles() {
    std::array<TByteRole, 256> roles{};
    for (std::size_t byte = 0; byte < roles.size(); ++byte) {
        const auto c = static_cast<char>(byte);
        if (byte <= 32 || byte == 0x7F || c == '<' || c == '>' || c == '"')
            roles[byte] = TByteRole::End;
        else if (byte >= 0x80)
            roles[byte] = TByteRole::NonAscii;
        else if (c == '&')
            roles[byte] = TByteRole::Reference;
        else if (kOpeningBrackets.find(c) != std::string_view::npos)
            roles[byte] = TByteRole::OpeningBracket;
        else if (kClosingBrackets.find(c) != std::string_view::npos)
            roles[byte] = TByteRole::ClosingBracket;
        else if (kPairedQuotes.find(c) != std::string_view::npos)
            roles[byte] = TByteRole::PairedQuote;
    }
    return roles;
}

constexpr std::array<TByteRole, 256> kByteRoles = MakeByteRoles();

TByteRole RoleOf(char c) {
    return kByteRoles[static_cast<unsigned char>(c)];
}

// Where the scheme of the "://" at mark starts, when it is a web scheme that begins a word.
std::optional<std::size_t> WebSchemeStart(std::string_view text, std::size_t mark) {
    for (const std::size_t schemeLength : {std::size_t{5}, std::size_t{4}}) {
        if (mark < schemeLength)
            continue;
        const std::size_t start = mark - schemeLength;
        if (HasWebScheme(text.substr(start)) && (start == 0 || !IsAsciiAlnum(text[start - 1])))
            return start;
    }
    return std::nullopt;
}

bool HostMayStartWith(char c) {
    return IsAsciiAlnum(c) || IsNonAscii(c) || c == '[';
}

// The paired quote marks among the opening marks right before the link.
std::string ClosingQuotesFor(std::string_view text, std::size_t start) {
    std::string quotes;
    for (std::size_t at = start; at > 0 && start - at < kOpeningMarksLookBack; --at) {
        const char mark = text[at - 1];
        if (kOpeningMarks.find(mark) == std::string_view::npos)
            break;
        if (kPairedQuotes.find(mark) != std::string_view::npos && quotes.find(mark) == std::string::npos)
            quotes += mark;
    }
    return quotes;
}

// Reads the link that starts at start up to its end; character references are decoded on the way
// and take part in the end rules as the characters they stand for.
class TLinkReader {
public:
    TLinkReader(std::string_view text, std::size_t start)
        : text_(text), at_(start), copiedUpTo_(start), closingQuotes_(ClosingQuotesFor(text, start)) {}

    TFoundLink Read() {
        while (at_ < text_.size()) {
            if (RoleOf(text_[at_]) == TByteRole::Plain)
                ++at_;
            else if (!TakeOther())
                break;
        }
        link_.append(text_.substr(copiedUpTo_, at_ - copiedUpTo_));
        while (!link_.empty() && kSentencePunctuation.find(link_.back()) != std::string_view::npos)
            link_.pop_back();
        return TFoundLink{std::move(link_), at_};
    }

private:
    // Takes the character at at_ into the link; false when it ends the link instead.
    bool TakeOther() {
        if (RoleOf(text_[at_]) == TByteRole::Reference) {
            if (const auto entity = DecodeHtmlEntity(text_.substr(at_)))
                return TakeDecoded(*entity);
            ++at_;
            return true;
        }
        if (!Fits(text_.substr(at_)))
            return false;
        ++at_;
        return true;
    }

    bool TakeDecoded(const TDecodedEntity& entity) {
        if (!Fits(entity.Utf8))
            return false;
        link_.append(text_.substr(copiedUpTo_, at_ - copiedUpTo_));
        link_.append(entity.Utf8);
        at_ += entity.Length;
        copiedUpTo_ = at_;
        return true;
    }

    // Whether the character at the front of rest belongs to the link; counts brackets on the way.
    bool Fits(std::string_view rest) {
        const char c = rest.front();
        switch (RoleOf(c)) {
        case TByteRole::End:
            return false;
        case TByteRole::NonAscii:
            return !IsWideSpaceOrQuote(rest);
        case TByteRole::PairedQuote:
            return closingQuotes_.find(c) == std::string::npos;
        case TByteRole::OpeningBracket:
            ++openBrackets_[kOpeningBrackets.find(c)];
            return true;
        case TByteRole::ClosingBracket:
            return CloseBracket(kClosingBrackets.find(c));
        case TByteRole::Plain:
        case TByteRole::Reference:
            return true;
        }
        return true;
    }

    bool CloseBracket(std::size_t kind) {
        if (openBrackets_[kind] == 0)
            return false;
        --openBrackets_[kind];
        return true;
    }

    std::string_view text_;
    std::size_t at_;
    std::size_t copiedUpTo_;
    std::string closingQuotes_;
    std::string link_;
    std::array<std::size_t, 3> openBrackets_{};
};

} // namespace

std::optional<TFoundLink> FindWebLink(std::string_view text, std::size_t from) {
    while (from < text.size()) {
        const std::size_t mark = text.find(kSchemeEnd, from);
        if (mark == std::string_view::npos)
            return std::nullopt;
        const std::size_t hostStart = mark + kSchemeEnd.size();
        const std::optional<std::size_t> start = WebSchemeStart(text, mark);
        if (!start || hostStart >= text.size() || !HostMayStartWith(text[hostStart])) {
            from = hostStart;
            continue;
        }
        TFoundLink found = TLinkReader(text, *start).Read();
        if (found.Link.size() > hostStart - *start)
            return found;
        from = found.ResumeAt;
    }
    return std::nullopt;
}

} // namespace bvlc
