/*
 * Replaces a file's content so that readers see either the old bytes or the new ones, never a
 * part. The bytes go to a temporary file in the same folder, are flushed and closed, and only then
 * is that file renamed over the target. The first failing step ends the sequence, removes the
 * temporary file and is reported with its errno text. The folder is flushed last.
 */
#include "core/results/atomic_file.h"

#include "core/platform/error_text.h"

#include <atomic>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace bvlc {

namespace {

namespace fs = std::filesystem;

TFileWriteResult Failure(std::string_view what, const fs::path& path, int errorNumber) {
    std::string reason = ErrorText(errorNumber);
    // Braced initialisers run from left to right, so reason is copied into the full message before
    // it is moved into the second member.
    return {std::string(what) + " " + path.string() + ": " + reason, std::move(reason)};
}

// Unique among processes (pid) and among threads of this one (counter).
fs::path TemporarySibling(const fs::path& path) {
    // Adding to the full path keeps the temporary file in the target's folder and thus normally on
    // the same file system, which rename() requires.
    static std::atomic<unsigned> counter{0};
    fs::path temporary = path;
    temporary += ".tmp-" + std::to_string(::getpid()) + "-" + std::to_string(counter.fetch_add(1));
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
        // Cleared even when close() fails, because Linux has released the descriptor by then. A
        // second close in the destructor could hit a file that another thread has just opened
        // under the same number.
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
        // write() may take fewer bytes than asked: if it takes 4 of 10, the loop goes on with the
        // remaining 6.
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return 0;
}

// The flush has to come before the caller's rename. Otherwise a power cut could leave the final
// name pointing at a file whose bytes never reached the disk.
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
    // A bare file name has an empty parent path, which stands for the current folder.
    FileDescriptor directory(
        ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (directory.valid())
        ::fsync(directory.get());
}

} // namespace

TFileWriteResult WriteFileAtomically(const fs::path& path, std::string_view bytes) {
    const fs::path temporary = TemporarySibling(path);
    // O_EXCL refuses a name that already exists, such as one left by an earlier process with the
    // same pid, instead of writing into that file.
    FileDescriptor file(::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644));
    if (!file.valid())
        return Failure("Cannot create", temporary, errno);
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

} // namespace bvlc
