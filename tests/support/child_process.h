#pragma once

#include <sys/types.h>

#include <chrono>
#include <functional>
#include <optional>

namespace bvlc::test {

// A forked copy of the test process running `body`; its result becomes the exit status.
// The child is killed if it still runs when the object goes.
class ChildProcess {
public:
    explicit ChildProcess(const std::function<int()>& body);
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    // The exit status, or nullopt when the child had not ended within `limit` (it is then killed)
    // or ended by a signal.
    std::optional<int> wait(std::chrono::milliseconds limit = std::chrono::seconds(30));
    pid_t pid() const { return m_pid; }

private:
    pid_t m_pid = -1;
};

} // namespace bvlc::test
