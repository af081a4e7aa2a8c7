/*
 * Turns the raw bytes of a link file into UTF-8. decodeLinkFileText looks for a byte-order mark
 * and hands the rest to the decoder for that form; without a mark, isValidUtf8 decides between
 * returning the bytes unchanged and decodeLatin1. The decoders write through appendUtf8, while
 * utf8SequenceLength is the one judge of well-formed UTF-8 for both isValidUtf8 and repairUtf8.
 * Nothing is kept between calls, and malformed units end up as U+FFFD rather than as an error.
 */
#include "core/text/text_decoding.h"

#include <cstdint>

namespace bvlc {

namespace {

constexpr char32_t Replacement = 0xFFFD;

enum class ByteOrder { Little, Big };

// The lead byte carries the top bits and each later byte six more: U+00E9 gives 0xC0 | 3 and 0x80
// | 0x29, so C3 A9. The value is not checked here; callers replace surrogates and anything past
// U+10FFFF first.
void appendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (c >> 6)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (c >> 12)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (c >> 18)));
        out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
}

// Where char is signed, 0xFF would widen to -1 and spoil the shifts and range tests, hence the
// cast.
std::uint8_t byte(std::string_view bytes, std::size_t at) {
    return static_cast<std::uint8_t>(bytes[at]);
}

std::uint32_t readUnit(std::string_view bytes, std::size_t at, std::size_t width, ByteOrder order) {
    std::uint32_t unit = 0;
    for (std::size_t k = 0; k < width; ++k) {
        // Both orders take the most significant byte first: little-endian 41 00 is read as 00,
        // then 41, giving 0x0041.
        const std::size_t index = order == ByteOrder::Big ? at + k : at + width - 1 - k;
        unit = (unit << 8) | byte(bytes, index);
    }
    return unit;
}

bool isHighSurrogate(std::uint32_t unit) {
    return unit >= 0xD800 && unit <= 0xDBFF;
}

bool isLowSurrogate(std::uint32_t unit) {
    return unit >= 0xDC00 && unit <= 0xDFFF;
}

std::string decodeUtf16(std::string_view bytes, ByteOrder order) {
    std::string out;
    out.reserve(bytes.size());
    std::size_t at = 0;
    while (at + 2 <= bytes.size()) {
        const std::uint32_t unit = readUnit(bytes, at, 2, order);
        at += 2;
        // D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = U+1F600. A following unit that is no
        // low surrogate is not consumed, so the next pass decodes it on its own.
        if (isHighSurrogate(unit) && at + 2 <= bytes.size() &&
            isLowSurrogate(readUnit(bytes, at, 2, order))) {
            const std::uint32_t low = readUnit(bytes, at, 2, order);
            at += 2;
            appendUtf8(out, 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00));
        } else {
            appendUtf8(out, isHighSurrogate(unit) || isLowSurrogate(unit) ? Replacement : unit);
        }
    }
    if (at < bytes.size()) {
        appendUtf8(out, Replacement);
    }
    return out;
}

std::string decodeUtf32(std::string_view bytes, ByteOrder order) {
    std::string out;
    out.reserve(bytes.size());
    std::size_t at = 0;
    for (; at + 4 <= bytes.size(); at += 4) {
        const std::uint32_t unit = readUnit(bytes, at, 4, order);
        const bool valid = unit <= 0x10FFFF && !isHighSurrogate(unit) && !isLowSurrogate(unit);
        appendUtf8(out, valid ? unit : Replacement);
    }
    // One to three bytes left over become a single U+FFFD.
    if (at < bytes.size()) {
        appendUtf8(out, Replacement);
    }
    return out;
}

// Length of the well-formed UTF-8 sequence at `at`, or 0 when there is none.
std::size_t utf8SequenceLength(std::string_view bytes, std::size_t at) {
    const std::uint8_t lead = byte(bytes, at);
    if (lead < 0x80) {
        return 1;
    }
    std::size_t length = 0;
    std::uint8_t low = 0x80; // bounds of the second byte exclude overlong forms and surrogates
    std::uint8_t high = 0xBF;
    // C0 and C1 could only start overlong forms and F5 upwards would pass U+10FFFF, so they end in
    // the last branch together with stray continuation bytes.
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        low = lead == 0xE0 ? 0xA0 : 0x80;
        high = lead == 0xED ? 0x9F : 0xBF;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        low = lead == 0xF0 ? 0x90 : 0x80;
        high = lead == 0xF4 ? 0x8F : 0xBF;
    } else {
        return 0;
    }
    // Tested before any later byte is read, so a sequence cut off by the end counts as malformed.
    if (at + length > bytes.size()) {
        return 0;
    }
    const std::uint8_t second = byte(bytes, at + 1);
    if (second < low || second > high) {
        return 0;
    }
    for (std::size_t k = 2; k < length; ++k) {
        if ((byte(bytes, at + k) & 0xC0) != 0x80) {
            return 0;
        }
    }
    return length;
}

// substr clamps to the end, so input shorter than the mark simply compares unequal.
bool startsWith(std::string_view bytes, std::string_view mark) {
    return bytes.substr(0, mark.size()) == mark;
}

} // namespace

std::string decodeLatin1(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size() + bytes.size() / 8);
    for (const char c : bytes) {
        appendUtf8(out, static_cast<std::uint8_t>(c));
    }
    return out;
}

bool isValidUtf8(std::string_view bytes) {
    for (std::size_t at = 0; at < bytes.size();) {
        const std::size_t length = utf8SequenceLength(bytes, at);
        if (length == 0) {
            return false;
        }
        at += length;
    }
    return true;
}

std::string decodeLinkFileText(std::string bytes) {
    using namespace std::string_view_literals;
    const std::string_view view(bytes);
    // The UTF-32 marks come first: the little-endian one begins with the UTF-16 one.
    if (startsWith(view, "\xFF\xFE\0\0"sv)) {
        return decodeUtf32(view.substr(4), ByteOrder::Little);
    }
    // The sv suffix keeps the full length; as a plain C string this mark would end at its leading
    // zero byte.
    if (startsWith(view, "\0\0\xFE\xFF"sv)) {
        return decodeUtf32(view.substr(4), ByteOrder::Big);
    }
    // A marked file stays UTF-8 even when malformed: it is repaired and does not fall back to
    // Latin-1.
    if (startsWith(view, "\xEF\xBB\xBF"sv)) {
        return repairUtf8(view.substr(3));
    }
    if (startsWith(view, "\xFF\xFE"sv)) {
        return decodeUtf16(view.substr(2), ByteOrder::Little);
    }
    if (startsWith(view, "\xFE\xFF"sv)) {
        return decodeUtf16(view.substr(2), ByteOrder::Big);
    }
    if (isValidUtf8(view)) {
        return bytes;
    }
    return decodeLatin1(view);
}

std::string repairUtf8(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size());
    for (std::size_t at = 0; at < bytes.size();) {
        const std::size_t length = utf8SequenceLength(bytes, at);
        if (length == 0) {
            appendUtf8(out, Replacement);
            // Skipping just one byte lets a good character right after a broken one survive: E2 82
            // 41 becomes two U+FFFD and "A".
            ++at;
        } else {
            out.append(bytes.substr(at, length));
            at += length;
        }
    }
    return out;
}

} // namespace bvlc
