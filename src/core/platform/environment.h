#pragma once

#include <string_view>

namespace bvlc {

// The value of an environment variable; empty when it is unset or empty.
std::string_view environmentValue(const char* name);

} // namespace bvlc
