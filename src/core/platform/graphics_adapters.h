#pragma once

#include <filesystem>
#include <string>

namespace bvlc {

// One entry per DRM card (card0, card1, …; connectors such as card0-HDMI-A-1 are skipped), in
// card order, joined by CR LF: "<vendor> [<vendor id>:<device id>] (<card>) <driver> <version>",
// e.g. "Intel [8086:46a6] (card0) i915". Facts that sysfs does not give are left out (an unknown
// vendor is shown by its id alone; a device without ids as "Display device"). Empty when there is
// no card or the folder cannot be read.
std::string getGraphicsAdapterText(const std::filesystem::path& sysfsDrmFolder = "/sys/class/drm");

} // namespace bvlc
