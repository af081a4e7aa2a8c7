#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace bvlc {

// The primary screen as the window system reports it.
struct ScreenFacts {
    int width = 0;           // pixels
    int height = 0;          // pixels
    unsigned colorDepth = 0; // bits per pixel
    int dotsPerInch = 0;
};

struct SystemReportFacts {
    std::optional<ScreenFacts> screen; // no "Resolution:" entry without it
    bool styleServiceAvailable = false;
    bool styleServiceEnabled = false;
    // Where the graphics and network facts come from; tests replace them.
    std::function<std::string()> graphicsAdapterText;   // default: getGraphicsAdapterText()
    std::function<std::uint32_t()> networkConnectivity; // default: getNetworkConnectivity()
};

// Writes the start-up report as informational entries, in this order:
//   "Graphic card:<adapter text>"
//   "Resolution: <w> x <h> (<depth>Bit) <dpi> DPI"
//   "Style service: available and enabled" (or "… but disabled", "not available but enabled",
//   "not available and disabled")
//   one "Network: …" entry per connectivity bit that is set, lowest bit first.
// Each step is guarded on its own: a failure in the graphics, style or network step becomes an
// error entry with the failure's message; a failure in the resolution step is dropped silently.
void logSystemReport(const SystemReportFacts& facts);

} // namespace bvlc
