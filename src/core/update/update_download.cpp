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

constexpr const char* kUpdateCheckValue = "UpdateCheck";

ByteVector DownloadLogged(const std::string& url, const DateTimeClock& now, const UpdateDownloader& download,
                          const std::stop_token& stop) {
    UpdateDownloadResult result;
    try {
        result = download(url, stop);
    } catch (const std::exception& e) {
        LogError(e.what());
        return {};
    }
    if (result.status != 0) {
        LogError("Download update info error " + std::to_string(result.status) + "/" +
                 std::to_string(result.errorCode));
        return {};
    }
    RegWriteFloat(reg::LastKey, kUpdateCheckValue, now());
    return std::move(result.body);
}

} // namespace

TFileWriteResult ReplaceFileAtomically(const std::filesystem::path& path,
                                       std::span<const std::uint8_t> bytes) {
    return WriteFileAtomically(path,
                               std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

TUpdateInfoSource FetchUpdateInfo(const std::string& url, const std::filesystem::path& localCopy,
                                  const DateTimeClock& now, const UpdateDownloader& download,
                                  const std::stop_token& stop) {
    TUpdateInfoSource source;
    const double lastCheck = RegReadFloat(reg::LastKey, kUpdateCheckValue);
    if (WholeDay(now()) != WholeDay(lastCheck)) {
        source.downloaded = DownloadLogged(url, now, download, stop);
        // Without a data folder there is no local copy: the body is used but kept nowhere.
        if (!source.downloaded.empty() && !localCopy.empty()) {
            if (const TFileWriteResult written = ReplaceFileAtomically(localCopy, source.downloaded);
                !written.ok())
                LogError(written.Error);
        }
    }
    if (source.downloaded.empty() && !localCopy.empty()) {
        std::error_code ignored;
        source.useLocalCopy = std::filesystem::exists(localCopy, ignored);
    }
    return source;
}

} // namespace bvlc
