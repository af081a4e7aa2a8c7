#include "core/platform/single_instance_lock.h"

#include "core/platform/environment.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <system_error>

namespace bvlc {

namespace {

std::filesystem::path RuntimeFolder() {
    std::filesystem::path runtime(EnvironmentValue("XDG_RUNTIME_DIR"));
    std::error_code error;
    if (runtime.is_absolute() && std::filesystem::is_directory(runtime, error)) {
        return runtime;
    }
    return {};
}

} // namespace

std::filesystem::path SingleInstanceLockFile(std::string_view name) {
    if (auto runtime = RuntimeFolder(); !runtime.empty()) {
        return runtime / (std::string(name) + ".lock");
    }
    std::error_code error;
    auto temp = std::filesystem::temp_directory_path(error);
    if (error) {
        temp = "/tmp";
    }
    return temp / (std::string(name) + "-" + std::to_string(getuid()) + ".lock");
}

std::filesystem::path SingleInstanceSocketFile(std::string_view name) {
    return SingleInstanceLockFile(name).replace_extension(".socket");
}

SingleInstanceLock::SingleInstanceLock(std::string_view name) {
    const auto file = SingleInstanceLockFile(name);
    // O_NOFOLLOW: in a shared temp folder the name could be a planted link.
    fd_ = open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd_ < 0) {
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
