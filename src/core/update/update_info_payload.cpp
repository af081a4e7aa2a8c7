#include "core/update/update_info_payload.h"

#include "core/crypto/byte_io.h"

namespace bvlc {

namespace {

constexpr std::uint32_t kSectionCountInFile = kUpdSectionCount;

} // namespace

ByteVector EncodeUpdateInfoPayload(const TUpdateInfoPayload& payload) {
    ByteVector out;
    AppendLittleEndian(out, payload.version);
    AppendLittleEndian(out, payload.flags);
    AppendLittleEndian(out, kSectionCountInFile);
    for (const auto& section : payload.sections) {
        AppendLittleEndian(out, static_cast<std::uint32_t>(section.size()));
        out.insert(out.end(), section.begin(), section.end());
    }
    return out;
}

TParsedUpdatePayload ParseUpdateInfoPayload(std::span<const std::uint8_t> payload) {
    TParsedUpdatePayload parsed;
    ByteReader reader(payload);
    const auto version = reader.Read<std::uint32_t>();
    const auto flags = reader.Read<std::uint64_t>();
    if (!version || !flags) {
        parsed.damaged = !payload.empty();
        return parsed;
    }
    const auto count = reader.Read<std::uint32_t>();
    if (!count || *count != kSectionCountInFile) {
        parsed.header = TParsedUpdatePayload::Header{*version, *flags};
        return parsed;
    }
    std::array<ByteVector, kUpdSectionCount> sections;
    for (auto& section : sections) {
        const auto length = reader.Read<std::uint32_t>();
        const auto bytes = length ? reader.Take(*length) : std::nullopt;
        if (!bytes) {
            parsed.damaged = true;
            return parsed;
        }
        section.assign(bytes->begin(), bytes->end());
    }
    parsed.header = TParsedUpdatePayload::Header{*version, *flags};
    parsed.sections = std::move(sections);
    return parsed;
}

} // namespace bvlc
