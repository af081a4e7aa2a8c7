#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace bvlc {

// The standard reason phrase of a status ("Not Found"); empty for one outside the standards.
std::string_view statusPhrase(std::int32_t status);

// "HTTP 404 Not Found", or "HTTP 999" for a status without a standard phrase. HTTP/2 sends no
// phrase of its own, so the standard one stands for every version.
std::string statusLine(std::int32_t status);

} // namespace bvlc
