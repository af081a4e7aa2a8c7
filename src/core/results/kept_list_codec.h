#pragma once

#include "core/check/link_item.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace bvlc {

// The kept list's byte layout, all numbers little-endian:
//   magic "BVLIST\x1a\n" (8 bytes), format version (uint32), row count (uint64),
//   per row: link length (uint32), link bytes, Result (int32), fileSize (int64),
//            flags (uint8: 1 = Supported, 2 = Unsupported), Cause (uint8, FailureCause number),
//   CRC-32 of every byte before it (uint32).
// Later versions may change the rows but keep the magic, the version field and the closing CRC-32,
// so that this version can tell a newer file from a damaged one.
inline constexpr std::uint32_t KeptListFormatVersion = 1;

std::string encodeKeptList(const std::vector<LinkItem>& rows);

// Why bytes are not a kept list this version can read.
enum class KeptListFault {
    None,
    TooShort,     // fewer bytes than an empty list has: cut short, or empty
    WrongMagic,   // not a kept list at all
    NewerVersion, // written by a newer version of the program
    BadChecksum,  // damaged or cut short
    BadLayout,    // the checksum matches but the rows do not fit the format
};

struct KeptListDecoded {
    std::vector<LinkItem> rows;
    KeptListFault fault = KeptListFault::None;
    std::uint32_t version = 0; // the file's format version, once the magic matched
};

KeptListDecoded decodeKeptList(std::string_view bytes);

// "cut short", "not a kept list", "newer format version 2", "checksum mismatch", "bad layout".
std::string keptListFaultText(const KeptListDecoded& decoded);

} // namespace bvlc
