#include "core/update/update_download.h"

#include "core/log/log.h"
#include "core/settings/registry.h"
#include "core/settings/registry_keys.h"
#include "core/update/update_schedule.h"

#include <atomic>
#include <exception>
#include <fstream>
#include <unistd.h>

namespace bvlc {

namespace {

constexpr const char* kUpdateCheckValue = "UpdateCheck";

std::filesystem::path TemporarySibling(const std::filesystem::path& path) {
    static std::atomic<unsigned> counter{0};
    auto name = path.filename().string() + ".tmp-" + std::to_string(::getpid()) + "-" +
                std::to_string(counter.fetch_add(1));
    return path.parent_path() / name;
}

bool WriteWholeFile(const std::filesystem::path& path, std::span<const std::uint8_t> bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    out.close();
    return static_cast<bool>(out);
}

ByteVector DownloadLogged(const std::string& url, const DateTimeClock& now, const UpdateDownloader& download,
                          const std::stop_token& stop) {
    std::int32_t status = -1;
    std::uint32_t errorCode = 0;
    ByteVector body;
    try {
        body = download(url, status, errorCode, stop);
    } catch (const std::exception& e) {
        LogError(e.what());
        return {};
    }
    if (status != 0) {
        LogError("Download update info error " + std::to_string(status) + "/" + std::to_string(errorCode));
        return {};
    }
    RegWriteFloat(reg::LastKey, kUpdateCheckValue, now());
    return body;
}

} // namespace

bool ReplaceFileAtomically(const std::filesystem::path& path, std::span<const std::uint8_t> bytes,
                           std::string& error) {
    const auto temporary = TemporarySibling(path);
    if (!WriteWholeFile(temporary, bytes)) {
        std::error_code ignored;
        std::filesystem::remove(temporary, ignored);
        error = "Cannot write " + temporary.string();
        return false;
    }
    std::error_code renameError;
    std::filesystem::rename(temporary, path, renameError);
    if (renameError) {
        std::error_code ignored;
        std::filesystem::remove(temporary, ignored);
        error = renameError.message();
        return false;
    }
    return true;
}

TUpdateInfoSource FetchUpdateInfo(const std::string& url, const std::filesystem::path& localCopy,
                                  const DateTimeClock& now, const UpdateDownloader& download,
                                  const std::stop_token& stop) {
    TUpdateInfoSource source;
    const double lastCheck = RegReadFloat(reg::LastKey, kUpdateCheckValue);
    if (WholeDay(now()) != WholeDay(lastCheck)) {
        source.downloaded = DownloadLogged(url, now, download, stop);
        // Without a data folder there is no local copy: the body is used but kept nowhere.
        if (std::string error; !source.downloaded.empty() && !localCopy.empty() &&
                               !ReplaceFileAtomically(localCopy, source.downloaded, error)) {
            LogError(error);
        }
    }
    if (source.downloaded.empty() && !localCopy.empty()) {
        std::error_code ignored;
        source.useLocalCopy = std::filesystem::exists(localCopy, ignored);
    }
    return source;
}

} // namespace bvlc
