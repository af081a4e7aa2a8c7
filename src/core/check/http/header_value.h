#pragma once

#include <optional>
#include <string_view>

namespace bvlc {

// Without the spaces and tabs at either end.
std::string_view withoutBlanks(std::string_view text);

// The value of the first header line of that name (letter case ignored) in raw header text whose
// lines end in CR LF, without the blanks around it.
std::optional<std::string_view> headerValue(std::string_view rawHeaders, std::string_view name);

} // namespace bvlc
