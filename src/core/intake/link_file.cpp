/*
 * Reads link text from a path or an open descriptor through one shared loop, and words the reason
 * when that fails. A path is opened, examined and size-checked before its first byte is read; a
 * stream goes straight to the loop, which enforces the limit by itself. Failures travel as values
 * in the result, including lack of memory while reading or decoding.
 */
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

constexpr std::size_t Chunk = 1u << 16;

class FileDescriptor {
public:
    explicit FileDescriptor(int fd) : m_fd(fd) {}
    // A failed open leaves a negative descriptor, which must not be closed.
    ~FileDescriptor() {
        if (m_fd >= 0)
            close(m_fd);
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    int get() const { return m_fd; }

private:
    int m_fd;
};

LinkFileRead failed(LinkFileFailure failure) {
    return LinkFileRead{{}, failure};
}

LinkFileRead unreadable(int errorNumber) {
    return failed(LinkFileFailure{LinkFileProblem::Unreadable, 0, 0, errorNumber});
}

LinkFileRead tooBig(std::uint64_t size, std::uint64_t limit) {
    return failed(LinkFileFailure{LinkFileProblem::TooBig, size, limit, 0});
}

// Reads up to limit + 1 bytes, so that a file that grew past the limit is caught too.
LinkFileRead readToEnd(int fd, std::uint64_t limit, std::uint64_t expected) {
    std::string bytes;
    try {
        // Only a hint: a stream passes 0 and the string grows as it is read.
        bytes.reserve(static_cast<std::size_t>(std::min(expected, limit)));
        char buffer[Chunk];
        for (;;) {
            const ssize_t got = read(fd, buffer, sizeof buffer);
            // A signal interrupted the read before any byte arrived, so it is simply repeated.
            if (got < 0 && errno == EINTR)
                continue;
            if (got < 0)
                return unreadable(errno);
            if (got == 0)
                break;
            bytes.append(buffer, static_cast<std::size_t>(got));
            // Tested after each chunk, so the string passes the limit by one chunk at most. The
            // size goes out as 0 because the full length is still unknown here.
            if (bytes.size() > limit)
                return tooBig(0, limit);
        }
        return LinkFileRead{decodeLinkFileText(std::move(bytes)), std::nullopt};
    } catch (const std::bad_alloc&) {
        return unreadable(ENOMEM);
    }
}

std::string megabytes(std::uint64_t bytes) {
    constexpr std::uint64_t Megabyte = 1u << 20;
    // Rounds up, so a file one byte over a 256 MB limit shows as 257 MB and not as the limit
    // itself.
    return std::to_string((bytes + Megabyte - 1) / Megabyte) + " MB";
}

} // namespace

LinkFileRead readLinkFile(const std::filesystem::path& path, std::uint64_t limit) {
    // Without O_NONBLOCK, opening a FIFO waits for a writer, perhaps for ever.
    const FileDescriptor file(open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
    if (file.get() < 0)
        return unreadable(errno);
    struct stat status {};
    // Asks the open descriptor, not the path, so the checks and the read concern the same file
    // even if the path is replaced meanwhile. errno is copied into the result before the
    // destructor's close can change it.
    if (fstat(file.get(), &status) != 0)
        return unreadable(errno);
    if (!S_ISREG(status.st_mode))
        return failed(LinkFileFailure{LinkFileProblem::NotRegularFile, 0, 0, 0});
    const auto size = static_cast<std::uint64_t>(status.st_size);
    if (size > limit)
        return tooBig(size, limit);
    return readToEnd(file.get(), limit, size);
}

LinkFileRead readLinkStream(int fd, std::uint64_t limit) {
    return readToEnd(fd, limit, 0);
}

std::string linkFileFailureText(const LinkFileFailure& failure, bool german) {
    switch (failure.problem) {
    case LinkFileProblem::NotRegularFile:
        return german ? "keine gewöhnliche Datei" : "not a regular file";
    case LinkFileProblem::TooBig: {
        // Size 0 comes from the read loop and gives "more than 256 MB" for a 256 MB limit.
        const std::string size = failure.size == 0
                                     ? (german ? "mehr als " : "more than ") + megabytes(failure.limit)
                                     : megabytes(failure.size);
        if (german)
            return "zu groß (" + size + "; die Grenze ist " + megabytes(failure.limit) + ")";
        return "too big (" + size + "; the limit is " + megabytes(failure.limit) + ")";
    }
    case LinkFileProblem::Unreadable:
        break;
    }
    return errorText(failure.errorNumber);
}

} // namespace bvlc
