#pragma once

#include "core/update/update_info_payload.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <variant>

// The update-info file: the magic "LCU1", a 64-bit salt and the enciphered zlib stream of the
// payload, keyed with the salted key built from that salt.
namespace bvlc {

inline constexpr std::uint32_t UpdateInfoMagic = 0x3155434C; // "LCU1" read little-endian
// Far above any real file; a larger file or payload is treated as damaged.
inline constexpr std::size_t MaxUpdateInfoBytes = std::size_t{64} * 1024 * 1024;

ByteVector buildUpdateInfoFile(const UpdateInfoPayload& payload, std::uint64_t salt);

struct UpdateFileNotOurs {}; // too short, or another magic
struct UpdateFileDamaged {}; // the compressed payload is broken or too large
using OpenedUpdateFile = std::variant<UpdateFileNotOurs, UpdateFileDamaged, ByteVector>;

// The plain payload of a file. Data enciphered with other key material yields an empty payload.
OpenedUpdateFile openUpdateInfoFile(std::span<const std::uint8_t> file);

} // namespace bvlc
