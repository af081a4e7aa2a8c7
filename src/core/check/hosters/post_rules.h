#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace bvlc {

struct PostRuleOutcome {
    std::int32_t status = 0;
    std::string why; // when a rule changed the status: what the server answered and why it counts as dead
};

// The header rules applied to a probe's status, in their fixed order: a bare Cloudflare 200, then
// a Rapidgator 200 without the download cookie, become 404; a 204 becomes 404. rawHeader is the
// header text of this very probe (empty for MEGA links).
PostRuleOutcome applyPostRules(std::int32_t result, std::string_view link, std::string_view rawHeader);

} // namespace bvlc
