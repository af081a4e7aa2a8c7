#include "core/intake/link_file.h"

#include "core/platform/error_text.h"
#include "core/text/text_decoding.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <new>

namespace bvlc {

namespace {

constexpr std::size_t kChunk = 1u << 16;

class FileDescriptor {
public:
    explicit FileDescriptor(int fd) : fd_(fd) {}
    ~FileDescriptor() {
        if (fd_ >= 0)
            close(fd_);
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    int get() const { return fd_; }

private:
    int fd_;
};

LinkFileRead Failed(LinkFileFailure failure) {
    return LinkFileRead{{}, failure};
}

LinkFileRead Unreadable(int errorNumber) {
    return Failed(LinkFileFailure{LinkFileProblem::Unreadable, 0, 0, errorNumber});
}

LinkFileRead TooBig(std::uint64_t size, std::uint64_t limit) {
    return Failed(LinkFileFailure{LinkFileProblem::TooBig, size, limit, 0});
}

// Reads up to limit + 1 bytes, so that a file that grew past the limit is caught too.
LinkFileRead ReadToEnd(int fd, std::uint64_t limit, std::uint64_t expected) {
    std::string bytes;
    try {
        bytes.reserve(static_cast<std::size_t>(std::min(expected, limit)));
        char buffer[kChunk];
        for (;;) {
            const ssize_t got = read(fd, buffer, sizeof buffer);
            if (got < 0 && errno == EINTR)
                continue;
            if (got < 0)
                return Unreadable(errno);
            if (got == 0)
                break;
            bytes.append(buffer, static_cast<std::size_t>(got));
            if (bytes.size() > limit)
                return TooBig(0, limit);
        }
        return LinkFileRead{DecodeLinkFileText(std::move(bytes)), std::nullopt};
    } catch (const std::bad_alloc&) {
        return Unreadable(ENOMEM);
    }
}

std::string Megabytes(std::uint64_t bytes) {
    constexpr std::uint64_t kMegabyte = 1u << 20;
    return std::to_string((bytes + kMegabyte - 1) / kMegabyte) + " MB";
}

} // namespace

LinkFileRead readLinkFile(const std::filesystem::path& path, std::uint64_t limit) {
    // Without O_NONBLOCK, opening a FIFO waits for a writer, perhaps for ever.
    const FileDescriptor file(open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
    if (file.get() < 0)
        return Unreadable(errno);
    struct stat status {};
    if (fstat(file.get(), &status) != 0)
        return Unreadable(errno);
    if (!S_ISREG(status.st_mode))
        return Failed(LinkFileFailure{LinkFileProblem::NotRegularFile, 0, 0, 0});
    const auto size = static_cast<std::uint64_t>(status.st_size);
    if (size > limit)
        return TooBig(size, limit);
    return ReadToEnd(file.get(), limit, size);
}

LinkFileRead readLinkStream(int fd, std::uint64_t limit) {
    return ReadToEnd(fd, limit, 0);
}

std::string linkFileFailureText(const LinkFileFailure& failure, bool german) {
    switch (failure.problem) {
    case LinkFileProblem::NotRegularFile:
        return german ? "keine gewöhnliche Datei" : "not a regular file";
    case LinkFileProblem::TooBig: {
        const std::string size = failure.size == 0
                                     ? (german ? "mehr als " : "more than ") + Megabytes(failure.limit)
                                     : Megabytes(failure.size);
        if (german)
            return "zu groß (" + size + "; die Grenze ist " + Megabytes(failure.limit) + ")";
        return "too big (" + size + "; the limit is " + Megabytes(failure.limit) + ")";
    }
    case LinkFileProblem::Unreadable:
        break;
    }
    return ErrorText(failure.errorNumber);
}

} // namespace bvlc
