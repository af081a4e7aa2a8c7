#pragma once

#include <optional>
#include <string_view>

namespace bvlc {

// The value of the first header line of that name (letter case ignored) in raw header text whose
// lines end in CR LF, without the blanks around it.
std::optional<std::string_view> headerValue(std::string_view rawHeaders, std::string_view name);

} // namespace bvlc
