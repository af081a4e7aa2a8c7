#include "core/update/update_download.h"

#include "core/log/log.h"
#include "core/platform/atomic_file.h"
#include "core/settings/registry.h"
#include "core/settings/registry_keys.h"
#include "core/update/update_schedule.h"

#include <exception>
#include <utility>

namespace bvlc {

namespace {

ByteVector downloadLogged(const std::string& url, const DateTimeClock& now, const UpdateDownloader& download,
                          const std::stop_token& stop) {
    std::optional<ByteVector> body = downloadOrLog(url, "update info", download, stop);
    if (!body)
        return {};
    regWriteFloat(reg::LastKey, reg::last::UpdateCheck, now());
    return std::move(*body);
}

} // namespace

std::optional<ByteVector> downloadOrLog(const std::string& url, std::string_view what,
                                        const UpdateDownloader& download, const std::stop_token& stop) {
    UpdateDownloadResult result;
    try {
        result = download(url, stop);
    } catch (const std::exception& e) {
        logError(e.what());
        return std::nullopt;
    }
    if (result.status != 0) {
        logError("Download " + std::string(what) + " error " + std::to_string(result.status) + "/" +
                 std::to_string(result.errorCode));
        return std::nullopt;
    }
    return std::move(result.body);
}

FileWriteResult replaceFileAtomically(const std::filesystem::path& path,
                                      std::span<const std::uint8_t> bytes) {
    return writeFileAtomically(path,
                               std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

UpdateInfoSource fetchUpdateInfo(const std::string& url, const std::filesystem::path& localCopy,
                                 const DateTimeClock& now, const UpdateDownloader& download,
                                 const std::stop_token& stop) {
    UpdateInfoSource source;
    const double lastCheck = regReadFloat(reg::LastKey, reg::last::UpdateCheck);
    if (wholeDay(now()) != wholeDay(lastCheck)) {
        source.downloaded = downloadLogged(url, now, download, stop);
        // Without a data folder there is no local copy: the body is used but kept nowhere.
        if (!source.downloaded.empty() && !localCopy.empty()) {
            if (const FileWriteResult written = replaceFileAtomically(localCopy, source.downloaded);
                !written.ok())
                logError(written.error);
        }
    }
    if (source.downloaded.empty() && !localCopy.empty()) {
        std::error_code ignored;
        source.useLocalCopy = std::filesystem::exists(localCopy, ignored);
    }
    return source;
}

} // namespace bvlc
