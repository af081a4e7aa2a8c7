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

constexpr const char* kPrivateFolderName = "BrantevoLC-lock";

// A folder of the user's that no one else may write to.
bool IsPrivateFolder(const std::filesystem::path& folder) {
    struct stat status {};
    return folder.is_absolute() && lstat(folder.c_str(), &status) == 0 && S_ISDIR(status.st_mode) &&
           status.st_uid == geteuid() && (status.st_mode & (S_IWGRP | S_IWOTH)) == 0;
}

std::filesystem::path RuntimeFolder() {
    const std::filesystem::path runtime(EnvironmentValue("XDG_RUNTIME_DIR"));
    return IsPrivateFolder(runtime) ? runtime : std::filesystem::path();
}

std::filesystem::path PrivateCacheFolder() {
    const std::filesystem::path cache = XdgCacheHome();
    if (cache.empty())
        return {};
    std::error_code error;
    std::filesystem::create_directories(cache, error);
    const std::filesystem::path folder = cache / kPrivateFolderName;
    mkdir(folder.c_str(), 0700); // an existing one is checked below
    return IsPrivateFolder(folder) ? folder : std::filesystem::path();
}

} // namespace

std::filesystem::path SingleInstanceLockFile(std::string_view name) {
    std::filesystem::path folder = RuntimeFolder();
    if (folder.empty())
        folder = PrivateCacheFolder();
    if (folder.empty())
        return {};
    return folder / (std::string(name) + ".lock");
}

SingleInstanceLock::SingleInstanceLock(std::string_view name) {
    const auto file = SingleInstanceLockFile(name);
    if (file.empty()) {
        m_problem = "no private folder for the lock file (XDG_RUNTIME_DIR or the cache folder)";
        return;
    }
    // O_NOFOLLOW: the name could be a planted link.
    fd_ = open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd_ < 0) {
        m_problem = "cannot open the lock file " + file.string() + ": " + ErrorText(errno);
        return;
    }
    struct stat status {};
    if (fstat(fd_, &status) != 0 || status.st_uid != geteuid()) {
        close(fd_);
        fd_ = -1;
        state_ = State::Foreign;
        m_problem = "the lock file " + file.string() + " belongs to another user; it is not used";
        return;
    }
    if (flock(fd_, LOCK_EX | LOCK_NB) == 0) {
        state_ = State::Acquired;
    } else {
        state_ = errno == EWOULDBLOCK ? State::HeldElsewhere : State::Unavailable;
    }
}

SingleInstanceLock::~SingleInstanceLock() {
    if (fd_ >= 0) {
        close(fd_); // releases the lock
    }
}

} // namespace bvlc
