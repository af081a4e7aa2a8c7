/*
 * Turns an update payload into bytes and back. Both directions share one field order and the same
 * section count, so a change to one needs the same change in the other. The parser reports how far
 * it got through the header, the sections and the damaged flag.
 */
#include "core/update/update_info_payload.h"

#include "core/crypto/byte_io.h"

namespace bvlc {

namespace {

// Fixed at 32 bits, as the parser reads it; UpdSectionCount itself is a size_t.
constexpr std::uint32_t SectionCountInFile = UpdSectionCount;

} // namespace

ByteVector encodeUpdateInfoPayload(const UpdateInfoPayload& payload) {
    ByteVector out;
    appendLittleEndian(out, payload.version);
    appendLittleEndian(out, payload.flags);
    appendLittleEndian(out, SectionCountInFile);
    for (const auto& section : payload.sections) {
        appendLittleEndian(out, static_cast<std::uint32_t>(section.size()));
        out.insert(out.end(), section.begin(), section.end());
    }
    return out;
}

ParsedUpdatePayload parseUpdateInfoPayload(std::span<const std::uint8_t> payload) {
    ParsedUpdatePayload parsed;
    ByteReader reader(payload);
    const auto version = reader.read<std::uint32_t>();
    const auto flags = reader.read<std::uint64_t>();
    if (!version || !flags) {
        // An empty payload is not damage: it returns with no header and the flag clear.
        parsed.damaged = !payload.empty();
        return parsed;
    }
    const auto count = reader.read<std::uint32_t>();
    if (!count || *count != SectionCountInFile) {
        parsed.header = ParsedUpdatePayload::Header{*version, *flags};
        return parsed;
    }
    // Filled apart from the result, so a section that breaks off leaves both header and sections
    // unset.
    std::array<ByteVector, UpdSectionCount> sections;
    for (auto& section : sections) {
        const auto length = reader.read<std::uint32_t>();
        const auto bytes = length ? reader.take(*length) : std::nullopt;
        if (!bytes) {
            parsed.damaged = true;
            return parsed;
        }
        section.assign(bytes->begin(), bytes->end());
    }
    parsed.header = ParsedUpdatePayload::Header{*version, *flags};
    parsed.sections = std::move(sections);
    return parsed;
}

} // namespace bvlc
