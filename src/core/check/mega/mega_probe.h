#pragma once

#include "core/check/probe/inet.h"
#include "core/check/probe/mega_probe_endpoints.h"
#include "core/check/probe_result.h"

#include <chrono>
#include <cstdint>
#include <string>
#include <string_view>

// MEGA links are not requested themselves: the MEGA API says whether the file exists.
namespace bvlc {

// The lower-cased link mentions "https://" or "http://" followed by the MEGA web host anywhere.
bool isMegaLink(std::string_view link);

// What follows the link's last "/", up to its first "#".
std::string megaFileId(std::string_view link);

// The API command asking for the file's download address; the id goes in as a JSON string.
std::string megaRequestBody(std::string_view fileId);

// 200 for an address on the download servers, 404 for a file that is gone (-9, -16, or an error
// object whose "l" is 1 or 2), 0 for anything else, so that the link is asked about again.
std::int32_t megaResultOfAnswer(std::string_view answer, std::string_view downloadDomain);

// Asks the MEGA API about the link: Status 200, 404 or 0 as above (0 also when the call failed,
// with its Cause), with the verdict, reason, size and name beside it (see megaFileResult); a
// folder link through the folder listing (see megaFolderResult).
ProbeResult inetMegaProbe(std::string_view link, const RequestOptions& options = {});

} // namespace bvlc
