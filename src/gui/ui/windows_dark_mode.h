#pragma once

#include <QString>

#include <chrono>
#include <optional>

// Whether the system asks apps to use a dark colour mode.
namespace bvlc {

// "AppsUseLightTheme" in our own hive when it is there (0 means dark); otherwise the desktop
// portal's colour scheme; otherwise light. Never waits long, and never starts a bus.
bool isWindowsDarkMode();

// The desktop portal's "color-scheme" at the given D-Bus address: true for 1 (prefer dark),
// false for anything else, empty when the portal cannot be asked in time.
std::optional<bool> readPortalDarkMode(const QString& busAddress, std::chrono::milliseconds timeout);

// The session bus address from the environment, or the user bus socket in the runtime folder;
// empty when there is neither (then there is nothing to ask).
QString sessionBusAddress();

} // namespace bvlc
