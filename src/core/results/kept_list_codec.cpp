#include "core/results/kept_list_codec.h"

#include <array>
#include <optional>
#include <zlib.h>

namespace bvlc {

namespace {

constexpr std::string_view kMagic{"BVLIST\x1a\n", 8};
constexpr std::size_t kHeaderSize = kMagic.size() + 4 + 8;
constexpr std::size_t kChecksumSize = 4;
constexpr std::size_t kFixedRowSize = 4 + 4 + 8 + 1 + 1;
constexpr std::uint8_t kSupportedFlag = 1;
constexpr std::uint8_t kUnsupportedFlag = 2;

template <class Number> void Append(std::string& out, Number value) {
    using Unsigned = std::make_unsigned_t<Number>;
    auto bits = static_cast<Unsigned>(value);
    for (std::size_t i = 0; i < sizeof(Number); ++i) {
        out.push_back(static_cast<char>(bits & 0xFFu));
        bits = static_cast<Unsigned>(bits >> 8);
    }
}

std::uint32_t Crc32(std::string_view bytes) {
    uLong crc = crc32(0L, Z_NULL, 0);
    // zlib takes at most a uInt per call.
    constexpr std::size_t kChunk = 1u << 30;
    while (!bytes.empty()) {
        const std::size_t length = std::min(bytes.size(), kChunk);
        crc = crc32(crc, reinterpret_cast<const Bytef*>(bytes.data()), static_cast<uInt>(length));
        bytes.remove_prefix(length);
    }
    return static_cast<std::uint32_t>(crc);
}

// Reads little-endian numbers from the front of `bytes`; nothing once it runs out.
class ByteReader {
public:
    explicit ByteReader(std::string_view bytes) : bytes_(bytes) {}

    template <class Number> std::optional<Number> read() {
        if (bytes_.size() < sizeof(Number))
            return std::nullopt;
        std::make_unsigned_t<Number> bits = 0;
        for (std::size_t i = sizeof(Number); i-- > 0;)
            bits = static_cast<decltype(bits)>((bits << 8) | static_cast<unsigned char>(bytes_[i]));
        bytes_.remove_prefix(sizeof(Number));
        return static_cast<Number>(bits);
    }

    std::optional<std::string_view> take(std::size_t length) {
        if (bytes_.size() < length)
            return std::nullopt;
        const std::string_view front = bytes_.substr(0, length);
        bytes_.remove_prefix(length);
        return front;
    }

    std::size_t left() const { return bytes_.size(); }

private:
    std::string_view bytes_;
};

void AppendRow(std::string& out, const TLinkItem& row) {
    Append(out, static_cast<std::uint32_t>(row.Link.size()));
    out += row.Link;
    Append(out, row.Result);
    Append(out, row.FileSize);
    Append(out, static_cast<std::uint8_t>((row.Supported ? kSupportedFlag : 0) |
                                          (row.Unsupported ? kUnsupportedFlag : 0)));
    Append(out, static_cast<std::uint8_t>(row.Cause));
}

std::optional<TLinkItem> ReadRow(ByteReader& reader) {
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
    const auto cause = FailureCauseFromNumber(*causeNumber);
    if (!cause || (*flags & ~(kSupportedFlag | kUnsupportedFlag)) != 0)
        return std::nullopt;
    TLinkItem row;
    row.Link = std::string(*link);
    row.Result = *result;
    row.FileSize = *fileSize;
    row.Supported = (*flags & kSupportedFlag) != 0;
    row.Unsupported = (*flags & kUnsupportedFlag) != 0;
    row.Cause = *cause;
    return row;
}

TKeptListDecoded Fault(TKeptListFault fault, std::uint32_t version = 0) {
    TKeptListDecoded decoded;
    decoded.Fault = fault;
    decoded.Version = version;
    return decoded;
}

} // namespace

std::string EncodeKeptList(const std::vector<TLinkItem>& rows) {
    std::size_t size = kHeaderSize + kChecksumSize;
    for (const TLinkItem& row : rows)
        size += kFixedRowSize + row.Link.size();
    std::string out;
    out.reserve(size);
    out += kMagic;
    Append(out, KeptListFormatVersion);
    Append(out, static_cast<std::uint64_t>(rows.size()));
    for (const TLinkItem& row : rows)
        AppendRow(out, row);
    Append(out, Crc32(out));
    return out;
}

TKeptListDecoded DecodeKeptList(std::string_view bytes) {
    if (bytes.size() < kHeaderSize + kChecksumSize)
        return Fault(bytes.starts_with(kMagic) || kMagic.starts_with(bytes) ? TKeptListFault::TooShort
                                                                            : TKeptListFault::WrongMagic);
    ByteReader reader(bytes);
    if (reader.take(kMagic.size()) != kMagic)
        return Fault(TKeptListFault::WrongMagic);
    const std::uint32_t version = *reader.read<std::uint32_t>();
    // Checked before the version, so that a damaged version field is not taken for a newer one.
    const std::string_view body = bytes.substr(0, bytes.size() - kChecksumSize);
    if (ByteReader(bytes.substr(body.size())).read<std::uint32_t>() != Crc32(body))
        return Fault(TKeptListFault::BadChecksum);
    if (version > KeptListFormatVersion)
        return Fault(TKeptListFault::NewerVersion, version);
    if (version == 0)
        return Fault(TKeptListFault::BadLayout, version);

    ByteReader rows(body.substr(kMagic.size() + 4));
    const std::uint64_t count = *rows.read<std::uint64_t>();
    // Checked before reserving, so a wild count cannot ask for memory the file could never fill.
    if (count > rows.left() / kFixedRowSize)
        return Fault(TKeptListFault::BadLayout, version);
    TKeptListDecoded decoded;
    decoded.Version = version;
    decoded.Rows.reserve(count);
    for (std::uint64_t i = 0; i < count; ++i) {
        auto row = ReadRow(rows);
        if (!row)
            return Fault(TKeptListFault::BadLayout, version);
        decoded.Rows.push_back(std::move(*row));
    }
    if (rows.left() != 0)
        return Fault(TKeptListFault::BadLayout, version);
    return decoded;
}

std::string KeptListFaultText(const TKeptListDecoded& decoded) {
    switch (decoded.Fault) {
    case TKeptListFault::None:
        return {};
    case TKeptListFault::TooShort:
        return "cut short";
    case TKeptListFault::WrongMagic:
        return "not a kept list";
    case TKeptListFault::NewerVersion:
        return "newer format version " + std::to_string(decoded.Version);
    case TKeptListFault::BadChecksum:
        return "checksum mismatch";
    case TKeptListFault::BadLayout:
        break;
    }
    return "bad layout";
}

} // namespace bvlc
