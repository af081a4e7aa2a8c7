#pragma once

#include "support/child_process.h"

#include <optional>
#include <string>

namespace bvlc::test {

// A D-Bus session daemon of the test's own (dbus-daemon --session), ended by its process id when
// the object goes.
class SessionBus {
public:
    SessionBus();
    SessionBus(const SessionBus&) = delete;
    SessionBus& operator=(const SessionBus&) = delete;

    // Empty when the daemon did not start.
    const std::string& address() const { return m_address; }

private:
    std::optional<ChildProcess> m_daemon;
    std::string m_address;
};

} // namespace bvlc::test
