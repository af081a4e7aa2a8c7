#include "core/check/inet.h"
#include "core/update/update_download.h"

namespace bvlc {

UpdateDownloader InetUpdateDownloader() {
    return [](const std::string& url, std::int32_t& status, std::uint32_t& errorCode, std::stop_token stop) {
        RequestOptions options;
        options.stop = std::move(stop);
        TDownload download = InetDownload(url, options);
        status = download.Status;
        errorCode = static_cast<std::uint32_t>(download.Cause);
        return std::move(download.Bytes);
    };
}

} // namespace bvlc
