#include "core/check/inet.h"
#include "core/update/update_download.h"

namespace bvlc {

UpdateDownloader InetUpdateDownloader() {
    return [](const std::string& url, std::int32_t& status, std::uint32_t& errorCode) {
        return InetDownload(url, status, errorCode);
    };
}

} // namespace bvlc
