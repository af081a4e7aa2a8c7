#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace bvlc {

// One redirect a link went through: the status that redirected and the address it led to.
struct RedirectHop {
    std::int32_t status = 0;
    std::string url;

    friend bool operator==(const RedirectHop&, const RedirectHop&) = default;
};

// "301 → 302 → 200, 2 redirects": each redirect's status, then the final answer's (or "no
// answer" where none came); empty when there was no redirect.
std::string redirectChainText(const std::vector<RedirectHop>& hops, std::int32_t finalStatus);

} // namespace bvlc
