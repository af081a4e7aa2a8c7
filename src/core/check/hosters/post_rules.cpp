#include "core/check/hosters/post_rules.h"

#include "core/check/hosters/header_rules.h"

namespace bvlc {

std::int32_t applyPostRules(std::int32_t result, std::string_view link, std::string_view rawHeader) {
    constexpr std::int32_t Ok = 200;
    constexpr std::int32_t NoContent = 204;
    constexpr std::int32_t NotFound = 404;
    if (result == Ok && isCloudflareHeader(rawHeader))
        return isCloudflareHeaderOk(rawHeader) ? Ok : NotFound;
    if (result == Ok && isRapidgatorLink(link))
        return isRapidgatorHeaderOk(rawHeader) ? Ok : NotFound;
    if (result == NoContent)
        return NotFound;
    return result;
}

} // namespace bvlc
