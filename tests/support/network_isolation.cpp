#include "support/network_isolation.h"

namespace bvlc::test {

NetworkTestEnvironment::NetworkTestEnvironment() {
    for (const char* name : {"http_proxy", "HTTP_PROXY", "https_proxy", "HTTPS_PROXY", "all_proxy",
                             "ALL_PROXY", "no_proxy", "NO_PROXY"}) {
        set(name, std::nullopt);
    }
}

} // namespace bvlc::test
