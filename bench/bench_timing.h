#pragma once

#include <chrono>
#include <cstdlib>

// What the loopback benchmarks share: a steady clock in seconds, and no proxy between them and
// their servers.
namespace bench {

using Clock = std::chrono::steady_clock;

inline double seconds(Clock::duration elapsed) {
    return std::chrono::duration<double>(elapsed).count();
}

inline void dropProxyVariables() {
    for (const char* name :
         {"http_proxy", "HTTP_PROXY", "https_proxy", "HTTPS_PROXY", "all_proxy", "ALL_PROXY"})
        unsetenv(name);
}

} // namespace bench
