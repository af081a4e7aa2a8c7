#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace bvlc {

// What a check run asks of the network. The defaults are the real probes; tests put fakes in.
// The probe functions run on worker threads and must not share mutable state.
struct TProbeServices {
    // Blocking HTTP probe with HEAD: writes status and size, returns the raw header text of a 200.
    using HttpProbe = std::function<std::string(const std::string& link, std::int32_t& status,
                                                std::int64_t& fileSize, std::chrono::milliseconds timeout)>;
    // Blocking MEGA API probe: writes 0, 200 or 404.
    using MegaProbe =
        std::function<void(const std::string& link, std::int32_t& result, std::chrono::milliseconds timeout)>;

    std::function<bool(std::string_view link)> IsMegaLink;
    HttpProbe Http;
    MegaProbe Mega;
    // Groups links for the per-host limit of a parallel run: the link's host, lower case.
    std::function<std::string(std::string_view link)> HostKey;
};

// The real probes over the network layer.
TProbeServices DefaultProbeServices();

} // namespace bvlc
