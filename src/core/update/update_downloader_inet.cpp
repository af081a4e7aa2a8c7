#include "core/check/inet.h"
#include "core/update/update_download.h"

#include <utility>

namespace bvlc {

UpdateDownloader InetUpdateDownloader() {
    return [](const std::string& url, std::stop_token stop) {
        RequestOptions options;
        options.stop = std::move(stop);
        TDownload download = InetDownload(url, options);
        return UpdateDownloadResult{std::move(download.Bytes), download.Status,
                                    static_cast<std::uint32_t>(download.Cause)};
    };
}

} // namespace bvlc
