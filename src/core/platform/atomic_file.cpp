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

FileWriteResult failure(std::string_view what, const fs::path& path, int errorNumber) {
    std::string reason = errorText(errorNumber);
    return {std::string(what) + " " + path.string() + ": " + reason, std::move(reason)};
}

constexpr std::string_view TemporaryMark = ".tmp-";

// The process that writes a temporary file named "<name>.tmp-<pid>-<count>", if the name is one.
std::optional<pid_t> writerOfTemporary(const std::string& name) {
    const std::size_t mark = name.rfind(TemporaryMark);
    if (mark == std::string::npos || mark == 0)
        return std::nullopt;
    const std::string_view rest = std::string_view(name).substr(mark + TemporaryMark.size());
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
fs::path temporarySibling(const fs::path& path) {
    static std::atomic<unsigned> counter{0};
    fs::path temporary = path;
    temporary +=
        std::string(TemporaryMark) + std::to_string(::getpid()) + "-" + std::to_string(counter.fetch_add(1));
    return temporary;
}

// Owns an open descriptor; closing it reports what close() says, since NFS and quotas report
// write errors only there.
class FileDescriptor {
public:
    explicit FileDescriptor(int fd) : m_fd(fd) {}
    ~FileDescriptor() {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;

    int get() const { return m_fd; }
    bool valid() const { return m_fd >= 0; }
    int close() {
        const int result = ::close(m_fd);
        m_fd = -1;
        return result;
    }

private:
    int m_fd;
};

// errno of the first failing write, or 0.
int writeAll(int fd, std::string_view bytes) {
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

FileWriteResult writeAndFlush(FileDescriptor& file, const fs::path& temporary, std::string_view bytes) {
    if (const int error = writeAll(file.get(), bytes); error != 0)
        return failure("Cannot write", temporary, error);
    if (::fsync(file.get()) != 0)
        return failure("Cannot flush", temporary, errno);
    if (file.close() != 0)
        return failure("Cannot close", temporary, errno);
    return {};
}

// Makes the rename itself survive a power cut; a failure here no longer endangers any data.
void flushFolder(const fs::path& folder) {
    FileDescriptor directory(
        ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (directory.valid())
        ::fsync(directory.get());
}

} // namespace

FileWriteResult writeFileAtomically(const fs::path& path, std::string_view bytes) {
    const fs::path temporary = temporarySibling(path);
    FileDescriptor file(::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644));
    if (!file.valid())
        return failure("Cannot create", temporary, errno);
    struct stat replaced {};
    if (::stat(path.c_str(), &replaced) == 0)
        ::fchmod(file.get(), replaced.st_mode & 07777);
    FileWriteResult result = writeAndFlush(file, temporary, bytes);
    if (result.ok() && ::rename(temporary.c_str(), path.c_str()) != 0)
        result = failure("Cannot replace", path, errno);
    if (!result.ok()) {
        ::unlink(temporary.c_str());
        return result;
    }
    flushFolder(path.parent_path());
    return {};
}

std::size_t removeStaleTemporaryFiles(const fs::path& folder) {
    std::size_t removed = 0;
    std::error_code error;
    for (fs::directory_iterator entry(folder, error), end; !error && entry != end; entry.increment(error)) {
        const auto pid = writerOfTemporary(entry->path().filename().string());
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
