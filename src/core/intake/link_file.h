#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace bvlc {

// Largest link file read, by the window and by bvlc-check alike: a list of links is far smaller,
// and a bigger input (or an endless one such as /dev/zero) would only fill the memory.
inline constexpr std::uint64_t MaxLinkFileSize = 256ull << 20;

enum class LinkFileProblem {
    NotRegularFile, // a folder, a FIFO, a device: opening or reading it may never end
    TooBig,
    Unreadable,
};

struct LinkFileFailure {
    LinkFileProblem problem = LinkFileProblem::Unreadable;
    std::uint64_t size = 0;  // TooBig: the size found; 0 when only "more than the limit" is known
    std::uint64_t limit = 0; // TooBig: the limit it broke
    int errorNumber = 0;     // Unreadable: the errno value
};

// A link file's text as UTF-8 (decoded by decodeLinkFileText), or why there is none.
struct LinkFileRead {
    std::string text;
    std::optional<LinkFileFailure> failure;
};

// Reads a regular file of at most `limit` bytes. Anything else is refused without waiting on it:
// a FIFO is opened without blocking and never read.
LinkFileRead readLinkFile(const std::filesystem::path& path, std::uint64_t limit = MaxLinkFileSize);

// Reads an open stream (standard input) to its end, or until it passes `limit` bytes.
LinkFileRead readLinkStream(int fd, std::uint64_t limit = MaxLinkFileSize);

// "not a regular file", "too big (300 MB; the limit is 256 MB)", or the system's reason; UTF-8.
std::string linkFileFailureText(const LinkFileFailure& failure, bool german);

} // namespace bvlc
