#pragma once

#include "core/check/inet.h"

#include <chrono>
#include <cstdint>
#include <string>
#include <string_view>

// MEGA links are not requested themselves: the MEGA API says whether the file exists.
namespace bvlc {

struct MegaEndpoints {
    std::string webHost = "mega.nz";
    std::string apiUrl = "https://g.api.mega.co.nz/cs";
    std::string downloadDomain = "userstorage.mega.co.nz";
};

// The built-in endpoints, with BVLC_MEGA_API_URL and BVLC_MEGA_DOWNLOAD_DOMAIN taking the place
// of the API URL and the download-server domain when set.
MegaEndpoints CurrentMegaEndpoints();

// The lower-cased link mentions "https://" or "http://" followed by the MEGA web host anywhere.
bool IsMegaLink(std::string_view Link);

// What follows the link's last "/", up to its first "#".
std::string MegaFileId(std::string_view Link);

// The API command asking for the file's download address; the id goes in as a JSON string.
std::string MegaRequestBody(std::string_view fileId);

// 200 for an address on the download servers, 404 for a file that is gone (-9, -16, or an error
// object whose "l" is 1 or 2), 0 for anything else, so that the link is asked about again.
std::int32_t MegaResultOfAnswer(std::string_view answer, std::string_view downloadDomain);

// Sets Result to 0 first, then to the answer's verdict.
void InetMegaProbe(std::string_view Link, std::int32_t& Result,
                   std::chrono::milliseconds timeout = kDefaultRequestTimeout);
void InetMegaProbe(std::string_view Link, std::int32_t& Result, const RequestOptions& options);

} // namespace bvlc
