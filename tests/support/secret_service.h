#pragma once

#include "support/child_process.h"
#include "support/session_bus.h"

#include <filesystem>
#include <optional>
#include <string>

namespace bvlc::test {

// A real secret service for tests: gnome-keyring-daemon on a D-Bus session bus of its own, its
// login keyring made and unlocked with a test password in a temporary home of the daemon's own; a
// test points DBUS_SESSION_BUS_ADDRESS at busAddress(). Both daemons are ended by their process
// ids, and the home removed, when the object goes.
class SecretService {
public:
    SecretService();
    ~SecretService();
    SecretService(const SecretService&) = delete;
    SecretService& operator=(const SecretService&) = delete;

    // Whether one was started in this process: libsecret then keeps talking to it, whatever
    // DBUS_SESSION_BUS_ADDRESS says later.
    static bool startedInThisProcess();

    // Why the service does not run here; nothing when it runs.
    const std::optional<std::string>& missing() const { return m_missing; }
    const std::string& busAddress() const { return m_bus.address(); }

private:
    std::filesystem::path m_home;
    SessionBus m_bus;
    std::optional<ChildProcess> m_keyring;
    std::optional<std::string> m_missing;
};

} // namespace bvlc::test
