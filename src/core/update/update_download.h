#pragma once

#include "core/platform/atomic_file.h"
#include "core/update/update_info_payload.h"

#include <filesystem>
#include <functional>
#include <optional>
#include <span>
#include <stop_token>
#include <string>

// Keeps the local copy of the update-info file current: at most one successful download per
// calendar day ("UpdateCheck" under the Last key). Safe to run on a worker thread.
namespace bvlc {

// What one download brought.
struct UpdateDownloadResult {
    ByteVector body;
    std::int32_t status = -1;    // 0 when the whole body arrived; anything else is a failure
    std::uint32_t errorCode = 0; // why it failed: a FailureCause number
};

// Fetches `url`. A stop request ends the download at once.
using UpdateDownloader = std::function<UpdateDownloadResult(const std::string& url, std::stop_token stop)>;
// The program's downloader: inetDownload with its default time-out, through `proxy` (as
// NetworkSettings::proxy takes it; none: the environment's proxy variables).
UpdateDownloader inetUpdateDownloader(std::optional<std::string> proxy = std::nullopt);

// Downloads `url`; a failure is logged ("Download <what> error <status>/<cause>") and gives nothing.
std::optional<ByteVector> downloadOrLog(const std::string& url, std::string_view what,
                                        const UpdateDownloader& download, const std::stop_token& stop);

// The current local time as a DateTime.
using DateTimeClock = std::function<double()>;

struct UpdateInfoSource {
    ByteVector downloaded;     // a fresh body, when one arrived
    bool useLocalCopy = false; // else read the local copy (it exists)
};

// A stop request ends a download under way at once; nothing is then downloaded.
UpdateInfoSource fetchUpdateInfo(const std::string& url, const std::filesystem::path& localCopy,
                                 const DateTimeClock& now, const UpdateDownloader& download,
                                 const std::stop_token& stop = {});

// Replaces `path` with `bytes` as writeFileAtomically does (flushed to disk before the rename), so
// neither a reader nor the next start after a power cut sees half a file.
FileWriteResult replaceFileAtomically(const std::filesystem::path& path, std::span<const std::uint8_t> bytes);

} // namespace bvlc
