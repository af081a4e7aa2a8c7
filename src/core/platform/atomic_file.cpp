#include "core/platform/atomic_file.h"

#include "core/platform/error_text.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <optional>
#include <string>

namespace bvlc {

namespace {

namespace fs = std::filesystem;

TFileWriteResult Failure(std::string_view what, const fs::path& path, int errorNumber) {
    std::string reason = ErrorText(errorNumber);
    return {std::string(what) + " " + path.string() + ": " + reason, std::move(reason)};
}

constexpr std::string_view kTemporaryMark = ".tmp-";

// The process that writes a temporary file named "<name>.tmp-<pid>-<count>", if the name is one.
std::optional<pid_t> WriterOfTemporary(const std::string& name) {
    const std::size_t mark = name.rfind(kTemporaryMark);
    if (mark == std::string::npos || mark == 0)
        return std::nullopt;
    const std::string_view rest = std::string_view(name).substr(mark + kTemporaryMark.size());
    const std::size_t dash = rest.find('-');
    if (dash == 0 || dash == std::string_view::npos || dash + 1 == rest.size())
        return std::nullopt;
    const auto allDigits = [](std::string_view text) {
        return std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
    };
    if (!allDigits(rest.substr(0, dash)) || !allDigits(rest.substr(dash + 1)) || dash > 9)
        return std::nullopt;
    return static_cast<pid_t>(std::stol(std::string(rest.substr(0, dash))));
}

// Unique among processes (pid) and among threads of this one (counter).
fs::path TemporarySibling(const fs::path& path) {
    static std::atomic<unsigned> counter{0};
    fs::path temporary = path;
    temporary +=
        std::string(kTemporaryMark) + std::to_string(::getpid()) + "-" + std::to_string(counter.fetch_add(1));
    return temporary;
}

// Owns an open descriptor; closing it reports what close() says, since NFS and quotas report
// write errors only there.
class FileDescriptor {
public:
    explicit FileDescriptor(int fd) : fd_(fd) {}
    ~FileDescriptor() {
        if (fd_ >= 0)
            ::close(fd_);
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;

    int get() const { return fd_; }
    bool valid() const { return fd_ >= 0; }
    int close() {
        const int result = ::close(fd_);
        fd_ = -1;
        return result;
    }

private:
    int fd_;
};

// errno of the first failing write, or 0.
int WriteAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return errno;
        }
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return 0;
}

TFileWriteResult WriteAndFlush(FileDescriptor& file, const fs::path& temporary, std::string_view bytes) {
    if (const int error = WriteAll(file.get(), bytes); error != 0)
        return Failure("Cannot write", temporary, error);
    if (::fsync(file.get()) != 0)
        return Failure("Cannot flush", temporary, errno);
    if (file.close() != 0)
        return Failure("Cannot close", temporary, errno);
    return {};
}

// Makes the rename itself survive a power cut; a failure here no longer endangers any data.
void FlushFolder(const fs::path& folder) {
    FileDescriptor directory(
        ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (directory.valid())
        ::fsync(directory.get());
}

} // namespace

TFileWriteResult WriteFileAtomically(const fs::path& path, std::string_view bytes) {
    const fs::path temporary = TemporarySibling(path);
    FileDescriptor file(::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644));
    if (!file.valid())
        return Failure("Cannot create", temporary, errno);
    struct stat replaced {};
    if (::stat(path.c_str(), &replaced) == 0)
        ::fchmod(file.get(), replaced.st_mode & 07777);
    TFileWriteResult result = WriteAndFlush(file, temporary, bytes);
    if (result.ok() && ::rename(temporary.c_str(), path.c_str()) != 0)
        result = Failure("Cannot replace", path, errno);
    if (!result.ok()) {
        ::unlink(temporary.c_str());
        return result;
    }
    FlushFolder(path.parent_path());
    return {};
}

std::size_t removeStaleTemporaryFiles(const fs::path& folder) {
    std::size_t removed = 0;
    std::error_code error;
    for (fs::directory_iterator entry(folder, error), end; !error && entry != end; entry.increment(error)) {
        const auto pid = WriterOfTemporary(entry->path().filename().string());
        // The program's own writes, and those of a copy that still runs, are left alone.
        if (!pid || *pid == ::getpid() || ::kill(*pid, 0) == 0 || errno != ESRCH)
            continue;
        std::error_code ignored;
        if (entry->is_regular_file(ignored) && fs::remove(entry->path(), ignored))
            ++removed;
    }
    return removed;
}

} // namespace bvlc
