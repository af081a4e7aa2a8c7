#include "core/check/redirect_hop.h"

namespace bvlc {

std::string redirectChainText(const std::vector<RedirectHop>& hops, std::int32_t finalStatus) {
    if (hops.empty())
        return {};
    std::string text;
    for (const RedirectHop& hop : hops)
        text += std::to_string(hop.status) + " \u2192 ";
    text += finalStatus > 0 ? std::to_string(finalStatus) : std::string("no answer");
    text += ", " + std::to_string(hops.size()) + (hops.size() == 1 ? " redirect" : " redirects");
    return text;
}

} // namespace bvlc
