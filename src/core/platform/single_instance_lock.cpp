/*
 * Lets one process hold a lock by opening a file in a private folder and taking a non-blocking
 * flock on it. The runtime folder is tried first, then one inside the cache folder, and both must
 * pass the same ownership and mode check. The socket path is derived from the lock path, so the
 * two always share a folder. The constructor does all the work and leaves the outcome in the state
 * and the problem text; the open descriptor carries the lock until the destructor.
 */
#include "core/platform/single_instance_lock.h"

#include "core/platform/environment.h"
#include "core/platform/error_text.h"
#include "core/platform/xdg_dirs.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <system_error>

namespace bvlc {

namespace {

constexpr const char* PrivateFolderName = "BrantevoLC-lock";

// A folder of the user's that no one else may write to.
bool isPrivateFolder(const std::filesystem::path& folder) {
    // lstat looks at the name itself, so a symbolic link is refused even when it leads to a
    // suitable folder. An unset variable gives an empty path, which is not absolute and fails at
    // once.
    struct stat status {};
    return folder.is_absolute() && lstat(folder.c_str(), &status) == 0 && S_ISDIR(status.st_mode) &&
           status.st_uid == geteuid() && (status.st_mode & (S_IWGRP | S_IWOTH)) == 0;
}

std::filesystem::path runtimeFolder() {
    const std::filesystem::path runtime(environmentValue("XDG_RUNTIME_DIR"));
    return isPrivateFolder(runtime) ? runtime : std::filesystem::path();
}

std::filesystem::path privateCacheFolder() {
    const std::filesystem::path cache = xdgCacheHome();
    if (cache.empty())
        return {};
    std::error_code error;
    // Errors here and from mkdir are not looked at: if either step failed, the check at the end
    // finds no usable folder.
    std::filesystem::create_directories(cache, error);
    const std::filesystem::path folder = cache / PrivateFolderName;
    mkdir(folder.c_str(), 0700); // an existing one is checked below
    return isPrivateFolder(folder) ? folder : std::filesystem::path();
}

} // namespace

std::filesystem::path singleInstanceLockFile(std::string_view name) {
    std::filesystem::path folder = runtimeFolder();
    if (folder.empty())
        folder = privateCacheFolder();
    if (folder.empty())
        return {};
    return folder / (std::string(name) + ".lock");
}

std::filesystem::path singleInstanceSocketFile(std::string_view name) {
    std::filesystem::path lock = singleInstanceLockFile(name);
    if (lock.empty())
        return {}; // no private folder: no socket either, rather than one in the working folder
    // Only the last extension is exchanged, so a dot inside the name survives:
    // "BrantevoLC_1.0.lock" becomes "BrantevoLC_1.0.socket".
    return lock.replace_extension(".socket");
}

SingleInstanceLock::SingleInstanceLock(std::string_view name) {
    const auto file = singleInstanceLockFile(name);
    if (file.empty()) {
        m_problem = "no private folder for the lock file (XDG_RUNTIME_DIR or the cache folder)";
        return;
    }
    // O_NOFOLLOW: the name could be a planted link.
    m_fd = open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (m_fd < 0) {
        m_problem = "cannot open the lock file " + file.string() + ": " + errorText(errno);
        return;
    }
    struct stat status {};
    // Asking the descriptor instead of the path makes sure that the file examined is the one
    // locked below, even if the name has changed hands since.
    if (fstat(m_fd, &status) != 0 || status.st_uid != geteuid()) {
        close(m_fd);
        m_fd = -1;
        m_state = State::Foreign;
        m_problem = "the lock file " + file.string() + " belongs to another user; it is not used";
        return;
    }
    // LOCK_NB makes a held lock fail at once instead of waiting for its owner. The lock belongs to
    // this one opening of the file, so a second object with the same name in this process is
    // refused too.
    if (flock(m_fd, LOCK_EX | LOCK_NB) == 0) {
        m_state = State::Acquired;
    } else {
        m_state = errno == EWOULDBLOCK ? State::HeldElsewhere : State::Unavailable;
    }
}

// The file stays on disk. If it were removed, a process could still hold a lock on the removed
// file while another locked a new one of the same name.
SingleInstanceLock::~SingleInstanceLock() {
    if (m_fd >= 0) {
        close(m_fd); // releases the lock
    }
}

} // namespace bvlc
