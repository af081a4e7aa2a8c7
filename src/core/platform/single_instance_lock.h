#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace bvlc {

// The name of the lock that lets one copy of the program run per user.
inline constexpr std::string_view SingleInstanceName = "BrantevoLC_1.0";

// The lock file for `name`: "<name>.lock" in a folder only the user can write to, so that no one
// else can take the lock: $XDG_RUNTIME_DIR when it is such a folder, else "BrantevoLC-lock" in
// the user's cache folder, made with mode 700 (and refused when someone else owns it or may write
// to it). Empty when there is no such folder.
std::filesystem::path singleInstanceLockFile(std::string_view name = SingleInstanceName);

// Where the running copy listens for later starts: beside the lock file, "<name>.socket". Only
// the copy holding the lock may listen there, so a socket left by a crashed copy is stale.
std::filesystem::path singleInstanceSocketFile(std::string_view name = SingleInstanceName);

// An exclusive flock on the lock file, held for the object's life (and so for the process's
// life when the object lives in main). The system drops it when the process ends, however it ends.
class SingleInstanceLock {
public:
    enum class State {
        Acquired,      // this process is the only copy
        HeldElsewhere, // another process holds the lock
        Unavailable,   // no lock file could be opened; nothing is known about other copies
        Foreign,       // the lock file belongs to another user: not trusted, and stops nobody
    };

    explicit SingleInstanceLock(std::string_view name = SingleInstanceName);
    ~SingleInstanceLock();
    SingleInstanceLock(const SingleInstanceLock&) = delete;
    SingleInstanceLock& operator=(const SingleInstanceLock&) = delete;

    State state() const { return m_state; }
    // Only a lock held by someone else stops the program; a lock that cannot be made does not.
    bool anotherInstanceRuns() const { return m_state == State::HeldElsewhere; }
    // What the user should be told when the lock was not made (empty otherwise).
    const std::string& problem() const { return m_problem; }

private:
    int m_fd = -1;
    State m_state = State::Unavailable;
    std::string m_problem;
};

} // namespace bvlc
