#pragma once

#include <string>

namespace bvlc {

// Where MEGA links are asked about.
struct MegaEndpoints {
    std::string webHost = "mega.nz";
    std::string apiUrl = "https://g.api.mega.co.nz/cs";
    std::string downloadDomain = "userstorage.mega.co.nz";
};

// The built-in endpoints, with BVLC_MEGA_API_URL and BVLC_MEGA_DOWNLOAD_DOMAIN taking the place
// of the API URL and the download-server domain when set.
MegaEndpoints currentMegaEndpoints();

} // namespace bvlc
