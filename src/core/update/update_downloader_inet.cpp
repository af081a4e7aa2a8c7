#include "core/check/probe/inet.h"
#include "core/update/update_download.h"

#include <utility>

namespace bvlc {

UpdateDownloader inetUpdateDownloader(std::optional<std::string> proxy) {
    return [proxy = std::move(proxy)](const std::string& url, std::stop_token stop) {
        RequestOptions options;
        options.proxy = proxy;
        options.stop = std::move(stop);
        Download download = inetDownload(url, options);
        return UpdateDownloadResult{std::move(download.bytes), download.status,
                                    static_cast<std::uint32_t>(download.cause)};
    };
}

} // namespace bvlc
