/*
 * Loads, saves and removes the kept list file. Loading reads the file into memory and decodes it;
 * a file that exists but cannot be used is moved aside and yields an empty list with an outcome
 * and a log text. Saving encodes the rows and leaves the replacing to the atomic writer.
 */
#include "core/results/kept_list_file.h"

#include "core/platform/error_text.h"
#include "core/platform/set_aside_file.h"
#include "core/results/kept_list_codec.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace bvlc {

namespace {

namespace fs = std::filesystem;

// Far above any list a person keeps (100 000 long links are ~20 MB); a larger file is not ours.
constexpr off_t LargestKeptList = off_t{1} << 30;

struct FileBytes {
    std::string bytes;
    int error = 0; // errno of the failed step
    bool tooLarge = false;
};

// The caller must look at `error` and `tooLarge` before `bytes`, which may be partly filled after
// a failed read.
FileBytes readWholeFile(const fs::path& file) {
    FileBytes result;
    // Non-blocking, so a pipe put in the file's place cannot hang the start.
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        result.error = errno;
        return result;
    }
    struct stat status {};
    if (::fstat(fd, &status) != 0) {
        result.error = errno;
    } else if (!S_ISREG(status.st_mode)) {
        result.error = S_ISDIR(status.st_mode) ? EISDIR : EINVAL;
    } else if (status.st_size > LargestKeptList) {
        // Decided from the reported size, before any memory is asked for.
        result.tooLarge = true;
    } else {
        result.bytes.resize(static_cast<std::size_t>(status.st_size));
        std::size_t done = 0;
        // One read may give fewer bytes than asked for, so it goes on until the size is reached,
        // the file ends (0) or a real error comes; an interrupted call is repeated.
        while (done < result.bytes.size()) {
            const ssize_t got = ::read(fd, result.bytes.data() + done, result.bytes.size() - done);
            if (got < 0 && errno == EINTR)
                continue;
            if (got < 0)
                result.error = errno;
            if (got <= 0)
                break;
            done += static_cast<std::size_t>(got);
        }
        // A file that shrank while being read is as cut short as one that was.
        result.bytes.resize(done);
    }
    ::close(fd);
    return result;
}

// The move comes before the text is built, so that a failed move can be added to the detail.
KeptListLoad unusable(const fs::path& file, KeptListOutcome outcome, const std::string& detail) {
    KeptListLoad load;
    load.outcome = outcome;
    const SetAsideResult moved = setFileAside(file, KeptListSetAsideSuffix, fileNameTimeStamp());
    load.setAsidePath = moved.movedTo;
    load.detail = file.string() + ": " + detail;
    if (!moved.error.empty())
        load.detail += "; " + moved.error;
    return load;
}

} // namespace

fs::path keptListPathIn(const fs::path& dataFolder) {
    if (dataFolder.empty())
        return {};
    return dataFolder / KeptListFileName;
}

KeptListLoad loadKeptList(const fs::path& file) {
    FileBytes read = readWholeFile(file);
    // A missing file keeps the default outcome, NoList, and nothing is moved.
    if (read.error == ENOENT)
        return {};
    if (read.error != 0)
        return unusable(file, KeptListOutcome::Unreadable, errorText(read.error));
    if (read.tooLarge)
        return unusable(file, KeptListOutcome::Damaged, "too large");
    KeptListDecoded decoded = decodeKeptList(read.bytes);
    // Told apart from damage so that the user can learn the list is intact but newer.
    if (decoded.fault == KeptListFault::NewerVersion)
        return unusable(file, KeptListOutcome::NewerVersion, keptListFaultText(decoded));
    if (decoded.fault != KeptListFault::None)
        return unusable(file, KeptListOutcome::Damaged, keptListFaultText(decoded));
    KeptListLoad load;
    load.outcome = KeptListOutcome::Restored;
    load.rows = std::move(decoded.rows);
    return load;
}

FileWriteResult saveKeptList(const fs::path& file, const std::vector<LinkItem>& rows) {
    return writeFileAtomically(file, encodeKeptList(rows));
}

FileWriteResult clearKeptList(const fs::path& file) {
    if (::unlink(file.c_str()) != 0 && errno != ENOENT) {
        // Taken first, before building the message can change errno.
        std::string reason = errorText(errno);
        // Braces evaluate from left to right, so the message copies the reason before it is moved
        // from.
        return {"Cannot remove " + file.string() + ": " + reason, std::move(reason)};
    }
    return {};
}

} // namespace bvlc
