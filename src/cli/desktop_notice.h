#pragma once

#include "core/results/list_notice.h"

#include <optional>
#include <string>

namespace bvlc::cli {

// Hands the notice to the freedesktop notification service on the session bus
// (org.freedesktop.Notifications, through sd-bus). Nothing when it was taken, else why not: no
// session bus, no service, or its error. Waits a few seconds at most.
std::optional<std::string> sendDesktopNotice(const DesktopNotice& notice);

} // namespace bvlc::cli
