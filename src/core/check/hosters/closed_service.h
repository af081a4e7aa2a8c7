#pragma once

#include "core/check/hosters/hoster_evaluation.h"

#include <string_view>

namespace bvlc {

// A link of a service that closed for good: dead, "service-closed", with evidence that names the
// host and when it closed. Nothing is asked: nobody answers for such a host any more, or a
// stranger does who has taken its name.
RuleVerdict closedServiceVerdict(const Hoster& hoster, std::string_view link);

} // namespace bvlc
