#pragma once

#include <string>
#include <string_view>

namespace bvlc {

// `bytes` with every byte that is not part of a well-formed UTF-8 sequence replaced by U+FFFD,
// so a file that promises UTF-8 keeps its promise for links given in any encoding.
std::string ValidUtf8(std::string_view bytes);

} // namespace bvlc
