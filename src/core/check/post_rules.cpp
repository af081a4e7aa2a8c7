#include "core/check/post_rules.h"

#include "core/check/header_rules.h"

namespace bvlc {

std::int32_t ApplyPostRules(std::int32_t result, std::string_view link, std::string_view rawHeader) {
    constexpr std::int32_t kOk = 200;
    constexpr std::int32_t kNoContent = 204;
    constexpr std::int32_t kNotFound = 404;
    if (result == kOk && IsCloudflareHeader(rawHeader))
        return IsCloudflareHeaderOK(rawHeader) ? kOk : kNotFound;
    if (result == kOk && IsRapidgatorLink(link))
        return IsRapidgatorHeaderOK(rawHeader) ? kOk : kNotFound;
    if (result == kNoContent)
        return kNotFound;
    return result;
}

} // namespace bvlc
