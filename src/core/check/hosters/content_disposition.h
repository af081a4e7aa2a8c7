#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace bvlc {

// The longest file name kept, in bytes; a longer one is cut at a character boundary.
inline constexpr std::size_t MaxFileNameBytes = 255;

// The file name a Content-Disposition header value offers (RFC 6266): `filename*` (RFC 8187,
// UTF-8 or ISO-8859-1, percent-encoded) wins over `filename` (a token or a quoted string; bytes
// that are not UTF-8 are read as ISO-8859-1). The result is UTF-8 and safe to show or to save
// under: no directory part, no control characters, not "." or "..", at most MaxFileNameBytes.
// Nothing when the header names no usable file.
std::optional<std::string> fileNameFromContentDisposition(std::string_view headerValue);

// The last segment of the link's path, percent-decoded and made safe the same way; empty when
// the path ends in "/" or names nothing usable. The query and the fragment are not part of it.
std::string fileNameFromUrlPath(std::string_view link);

} // namespace bvlc
