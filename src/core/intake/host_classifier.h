#pragma once

#include "core/intake/host_support.h"

#include <string_view>

namespace bvlc {

// Looks the link's host up in the process's host tables (whole host, letter case ignored) and
// hoster rules: a host with rules is supported.
HostKnowledge classifyLinkHost(std::string_view link);

} // namespace bvlc
