#include "core/check/hosters/post_rules.h"

#include "core/check/hosters/header_rules.h"
#include "core/check/http/status_line.h"

namespace bvlc {

PostRuleOutcome applyPostRules(std::int32_t result, std::string_view link, std::string_view rawHeader) {
    constexpr std::int32_t Ok = 200;
    constexpr std::int32_t NoContent = 204;
    constexpr std::int32_t NotFound = 404;
    const auto dead = [result](std::string_view why) {
        return PostRuleOutcome{NotFound, statusLine(result) + " \u2014 " + std::string(why)};
    };
    if (result == Ok && isCloudflareHeader(rawHeader))
        return isCloudflareHeaderOk(rawHeader)
                   ? PostRuleOutcome{Ok, {}}
                   : dead("a Cloudflare answer without any of its usual headers counts as dead");
    if (result == Ok && isRapidgatorLink(link))
        return isRapidgatorHeaderOk(rawHeader)
                   ? PostRuleOutcome{Ok, {}}
                   : dead("a Rapidgator answer without a download cookie counts as dead");
    if (result == NoContent)
        return dead("an empty answer counts as dead");
    return {result, {}};
}

} // namespace bvlc
