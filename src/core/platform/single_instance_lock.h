#pragma once

#include <filesystem>
#include <string_view>

namespace bvlc {

// The name of the lock that lets one copy of the program run per user.
inline constexpr std::string_view SingleInstanceName = "BrantevoLC_1.0";

// The lock file for `name`: "<name>.lock" in $XDG_RUNTIME_DIR, or, without a usable runtime
// folder, "<name>-<user id>.lock" in the temp folder (shared by all users, hence the id).
std::filesystem::path SingleInstanceLockFile(std::string_view name = SingleInstanceName);

// Where the running copy listens for later starts: beside the lock file, "<name>.socket". Only
// the copy holding the lock may listen there, so a socket left by a crashed copy is stale.
std::filesystem::path SingleInstanceSocketFile(std::string_view name = SingleInstanceName);

// An exclusive flock on the lock file, held for the object's life (and so for the process's
// life when the object lives in main). The system drops it when the process ends, however it ends.
class SingleInstanceLock {
public:
    enum class State {
        Acquired,      // this process is the only copy
        HeldElsewhere, // another process holds the lock
        Unavailable,   // no lock file could be opened; nothing is known about other copies
    };

    explicit SingleInstanceLock(std::string_view name = SingleInstanceName);
    ~SingleInstanceLock();
    SingleInstanceLock(const SingleInstanceLock&) = delete;
    SingleInstanceLock& operator=(const SingleInstanceLock&) = delete;

    State state() const { return state_; }
    // Only a lock held by someone else stops the program; a lock that cannot be made does not.
    bool AnotherInstanceRuns() const { return state_ == State::HeldElsewhere; }

private:
    int fd_ = -1;
    State state_ = State::Unavailable;
};

} // namespace bvlc
