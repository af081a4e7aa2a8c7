#pragma once

#include <QString>

#include <cstdint>
#include <optional>

namespace bvlc {

// Dropped files larger than this are passed over: link lists are small, and a huge file would
// only fill the memory.
inline constexpr std::int64_t MaxDroppedFileSize = 64LL * 1024 * 1024;

// The text of a dropped file, decoded by the core's rules for link files (DecodeLinkFileText):
// a byte-order mark selects the encoding, else UTF-8, or Latin-1 when the bytes are not UTF-8.
// Empty when the file cannot be read or is too large.
std::optional<QString> ReadDroppedFileText(const QString& path);

// The same decoding for bytes already read.
QString DecodeDroppedText(const QByteArray& bytes);

} // namespace bvlc
