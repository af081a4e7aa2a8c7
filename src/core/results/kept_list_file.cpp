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
constexpr off_t kLargestKeptList = off_t{1} << 30;

struct TFileBytes {
    std::string Bytes;
    int Error = 0; // errno of the failed step
    bool TooLarge = false;
};

TFileBytes ReadWholeFile(const fs::path& file) {
    TFileBytes result;
    // Non-blocking, so a pipe put in the file's place cannot hang the start.
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        result.Error = errno;
        return result;
    }
    struct stat status {};
    if (::fstat(fd, &status) != 0) {
        result.Error = errno;
    } else if (!S_ISREG(status.st_mode)) {
        result.Error = S_ISDIR(status.st_mode) ? EISDIR : EINVAL;
    } else if (status.st_size > kLargestKeptList) {
        result.TooLarge = true;
    } else {
        result.Bytes.resize(static_cast<std::size_t>(status.st_size));
        std::size_t done = 0;
        while (done < result.Bytes.size()) {
            const ssize_t got = ::read(fd, result.Bytes.data() + done, result.Bytes.size() - done);
            if (got < 0 && errno == EINTR)
                continue;
            if (got < 0)
                result.Error = errno;
            if (got <= 0)
                break;
            done += static_cast<std::size_t>(got);
        }
        // A file that shrank while being read is as cut short as one that was.
        result.Bytes.resize(done);
    }
    ::close(fd);
    return result;
}

TKeptListLoad Unusable(const fs::path& file, TKeptListOutcome outcome, const std::string& detail) {
    TKeptListLoad load;
    load.Outcome = outcome;
    const TSetAsideResult moved = SetFileAside(file, KeptListSetAsideSuffix, FileNameTimeStamp());
    load.SetAsidePath = moved.MovedTo;
    load.Detail = file.string() + ": " + detail;
    if (!moved.Error.empty())
        load.Detail += "; " + moved.Error;
    return load;
}

} // namespace

fs::path KeptListPathIn(const fs::path& dataFolder) {
    if (dataFolder.empty())
        return {};
    return dataFolder / KeptListFileName;
}

TKeptListLoad LoadKeptList(const fs::path& file) {
    TFileBytes read = ReadWholeFile(file);
    if (read.Error == ENOENT)
        return {};
    if (read.Error != 0)
        return Unusable(file, TKeptListOutcome::Unreadable, ErrorText(read.Error));
    if (read.TooLarge)
        return Unusable(file, TKeptListOutcome::Damaged, "too large");
    TKeptListDecoded decoded = DecodeKeptList(read.Bytes);
    if (decoded.Fault == TKeptListFault::NewerVersion)
        return Unusable(file, TKeptListOutcome::NewerVersion, KeptListFaultText(decoded));
    if (decoded.Fault != TKeptListFault::None)
        return Unusable(file, TKeptListOutcome::Damaged, KeptListFaultText(decoded));
    TKeptListLoad load;
    load.Outcome = TKeptListOutcome::Restored;
    load.Rows = std::move(decoded.Rows);
    return load;
}

TFileWriteResult SaveKeptList(const fs::path& file, const std::vector<TLinkItem>& rows) {
    return WriteFileAtomically(file, EncodeKeptList(rows));
}

TFileWriteResult ClearKeptList(const fs::path& file) {
    if (::unlink(file.c_str()) != 0 && errno != ENOENT) {
        std::string reason = ErrorText(errno);
        return {"Cannot remove " + file.string() + ": " + reason, std::move(reason)};
    }
    return {};
}

} // namespace bvlc
