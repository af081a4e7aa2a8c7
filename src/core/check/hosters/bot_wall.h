#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace bvlc {

// A bot check answered instead of the host: a 403 or 503 with "cf-mitigated: challenge", or a
// 403/503 page of a known challenge. The evidence when it is one.
std::optional<std::string> botWallEvidence(int status, std::string_view rawHeaders, std::string_view body);

} // namespace bvlc
