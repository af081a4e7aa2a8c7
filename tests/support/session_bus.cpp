#include "support/session_bus.h"

#include <poll.h>
#include <sys/prctl.h>
#include <unistd.h>

#include <csignal>

namespace bvlc::test {

SessionBus::SessionBus() {
    int fds[2];
    if (pipe(fds) != 0)
        return;
    m_daemon.emplace([fds] {
        prctl(PR_SET_PDEATHSIG, SIGKILL); // a test killed at its time limit leaves no daemon behind
        close(fds[0]);
        const std::string fd = std::to_string(fds[1]);
        execlp("dbus-daemon", "dbus-daemon", "--session", "--nofork", ("--print-address=" + fd).c_str(),
               static_cast<char*>(nullptr));
        return 127;
    });
    close(fds[1]);
    // The daemon names its address on one line once it listens.
    pollfd readable{fds[0], POLLIN, 0};
    char c = 0;
    while (poll(&readable, 1, 20000) > 0 && read(fds[0], &c, 1) == 1 && c != '\n')
        m_address += c;
    close(fds[0]);
}

} // namespace bvlc::test
