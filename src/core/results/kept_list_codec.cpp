/*
 * Turns a list of link rows into one self-checking byte string and back. Encoding writes the
 * header, then the rows, then a checksum over everything before it. Decoding tests length, magic,
 * checksum, version and layout in that order, and gives either all the rows or a fault with none.
 * Only the link, result, file size, support flags and cause are stored, so the other fields of a
 * decoded row keep their defaults.
 */
#include "core/results/kept_list_codec.h"

#include <array>
#include <optional>
#include <zlib.h>

namespace bvlc {

namespace {

constexpr std::string_view Magic{"BVLIST\x1a\n", 8};
// Magic, version and row count take 8 + 4 + 8 = 20 bytes, so an empty list encodes to 24 with its
// checksum.
constexpr std::size_t HeaderSize = Magic.size() + 4 + 8;
constexpr std::size_t ChecksumSize = 4;
// What a row takes besides its link text, 18 bytes. It is also the least a row can take, which the
// count check in decodeKeptList relies on.
constexpr std::size_t FixedRowSize = 4 + 4 + 8 + 1 + 1;
constexpr std::uint8_t SupportedFlag = 1;
constexpr std::uint8_t UnsupportedFlag = 2;

// Writes the lowest byte first whatever the machine's own byte order: 258 as a uint32 becomes 02
// 01 00 00. Shifting an unsigned copy keeps negative numbers from dragging their sign along.
template <class Number> void append(std::string& out, Number value) {
    using Unsigned = std::make_unsigned_t<Number>;
    auto bits = static_cast<Unsigned>(value);
    for (std::size_t i = 0; i < sizeof(Number); ++i) {
        out.push_back(static_cast<char>(bits & 0xFFu));
        bits = static_cast<Unsigned>(bits >> 8);
    }
}

std::uint32_t checksumOf(std::string_view bytes) {
    uLong crc = crc32(0L, Z_NULL, 0);
    // zlib takes at most a uInt per call.
    constexpr std::size_t Chunk = 1u << 30;
    while (!bytes.empty()) {
        const std::size_t length = std::min(bytes.size(), Chunk);
        crc = crc32(crc, reinterpret_cast<const Bytef*>(bytes.data()), static_cast<uInt>(length));
        bytes.remove_prefix(length);
    }
    return static_cast<std::uint32_t>(crc);
}

// Reads little-endian numbers from the front of `bytes`; nothing once it runs out.
class ByteReader {
public:
    explicit ByteReader(std::string_view bytes) : m_bytes(bytes) {}

    // Builds the number from its last byte down to its first, undoing `append`: 02 01 00 00 gives
    // 258 again. A read that finds too few bytes consumes none.
    template <class Number> std::optional<Number> read() {
        if (m_bytes.size() < sizeof(Number))
            return std::nullopt;
        std::make_unsigned_t<Number> bits = 0;
        for (std::size_t i = sizeof(Number); i-- > 0;)
            bits = static_cast<decltype(bits)>((bits << 8) | static_cast<unsigned char>(m_bytes[i]));
        m_bytes.remove_prefix(sizeof(Number));
        return static_cast<Number>(bits);
    }

    std::optional<std::string_view> take(std::size_t length) {
        if (m_bytes.size() < length)
            return std::nullopt;
        const std::string_view front = m_bytes.substr(0, length);
        m_bytes.remove_prefix(length);
        return front;
    }

    std::size_t left() const { return m_bytes.size(); }

private:
    std::string_view m_bytes;
};

// The order and widths here must stay in step with readRow and FixedRowSize.
void appendRow(std::string& out, const LinkItem& row) {
    append(out, static_cast<std::uint32_t>(row.link.size()));
    out += row.link;
    append(out, row.result);
    append(out, row.fileSize);
    append(out, static_cast<std::uint8_t>((row.supported ? SupportedFlag : 0) |
                                          (row.unsupported ? UnsupportedFlag : 0)));
    append(out, static_cast<std::uint8_t>(row.cause));
}

std::optional<LinkItem> readRow(ByteReader& reader) {
    // A failed read takes nothing, so the ones after it may pick up the wrong bytes. That does no
    // harm, because no value is used before all five are known to be present.
    const auto length = reader.read<std::uint32_t>();
    if (!length)
        return std::nullopt;
    const auto link = reader.take(*length);
    const auto result = reader.read<std::int32_t>();
    const auto fileSize = reader.read<std::int64_t>();
    const auto flags = reader.read<std::uint8_t>();
    const auto causeNumber = reader.read<std::uint8_t>();
    if (!link || !result || !fileSize || !flags || !causeNumber)
        return std::nullopt;
    // An unknown cause number or a flag bit outside the two known ones spoils the row: flags 3
    // passes, flags 4 does not.
    const auto cause = failureCauseFromNumber(*causeNumber);
    if (!cause || (*flags & ~(SupportedFlag | UnsupportedFlag)) != 0)
        return std::nullopt;
    LinkItem row;
    row.link = std::string(*link);
    row.result = *result;
    row.fileSize = *fileSize;
    row.supported = (*flags & SupportedFlag) != 0;
    row.unsupported = (*flags & UnsupportedFlag) != 0;
    row.cause = *cause;
    return row;
}

// The version stays 0 for faults found before the checksum has vouched for that field.
KeptListDecoded fault(KeptListFault fault, std::uint32_t version = 0) {
    KeptListDecoded decoded;
    decoded.fault = fault;
    decoded.version = version;
    return decoded;
}

} // namespace

std::string encodeKeptList(const std::vector<LinkItem>& rows) {
    // The exact final size, so the buffer is allocated once.
    std::size_t size = HeaderSize + ChecksumSize;
    for (const LinkItem& row : rows)
        size += FixedRowSize + row.link.size();
    std::string out;
    out.reserve(size);
    out += Magic;
    append(out, KeptListFormatVersion);
    append(out, static_cast<std::uint64_t>(rows.size()));
    for (const LinkItem& row : rows)
        appendRow(out, row);
    // The argument is computed before anything is appended, so the checksum does not cover itself.
    append(out, checksumOf(out));
    return out;
}

KeptListDecoded decodeKeptList(std::string_view bytes) {
    // The second test catches pieces shorter than the magic: "BVL" or no bytes at all count as cut
    // short, "hello" as something else.
    if (bytes.size() < HeaderSize + ChecksumSize)
        return fault(bytes.starts_with(Magic) || Magic.starts_with(bytes) ? KeptListFault::TooShort
                                                                          : KeptListFault::WrongMagic);
    ByteReader reader(bytes);
    if (reader.take(Magic.size()) != Magic)
        return fault(KeptListFault::WrongMagic);
    // Reading without a test is sound here, as at least 24 bytes are present.
    const std::uint32_t version = *reader.read<std::uint32_t>();
    // Checked before the version, so that a damaged version field is not taken for a newer one.
    const std::string_view body = bytes.substr(0, bytes.size() - ChecksumSize);
    if (ByteReader(bytes.substr(body.size())).read<std::uint32_t>() != checksumOf(body))
        return fault(KeptListFault::BadChecksum);
    if (version > KeptListFormatVersion)
        return fault(KeptListFault::NewerVersion, version);
    // The encoder writes versions from 1 up.
    if (version == 0)
        return fault(KeptListFault::BadLayout, version);

    // Starts at byte 12, after magic and version, and ends before the checksum, so a row can never
    // read into it.
    ByteReader rows(body.substr(Magic.size() + 4));
    // The count is held against the bytes left by division, since multiplying a huge count could
    // overflow. With 36 bytes left, 2 rows may fit and 3 cannot.
    const std::uint64_t count = *rows.read<std::uint64_t>();
    // Checked before reserving, so a wild count cannot ask for memory the file could never fill.
    if (count > rows.left() / FixedRowSize)
        return fault(KeptListFault::BadLayout, version);
    KeptListDecoded decoded;
    decoded.version = version;
    decoded.rows.reserve(count);
    for (std::uint64_t i = 0; i < count; ++i) {
        auto row = readRow(rows);
        if (!row)
            return fault(KeptListFault::BadLayout, version);
        decoded.rows.push_back(std::move(*row));
    }
    // Bytes left over mean that the count and the rows disagree.
    if (rows.left() != 0)
        return fault(KeptListFault::BadLayout, version);
    return decoded;
}

std::string keptListFaultText(const KeptListDecoded& decoded) {
    switch (decoded.fault) {
    case KeptListFault::None:
        return {};
    case KeptListFault::TooShort:
        return "cut short";
    case KeptListFault::WrongMagic:
        return "not a kept list";
    case KeptListFault::NewerVersion:
        return "newer format version " + std::to_string(decoded.version);
    case KeptListFault::BadChecksum:
        return "checksum mismatch";
    case KeptListFault::BadLayout:
        break;
    }
    return "bad layout";
}

} // namespace bvlc
