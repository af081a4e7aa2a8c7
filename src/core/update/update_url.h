#pragma once

#include <string>

namespace bvlc {

// The maker's web host, where the update-info file is published.
inline constexpr const char* kMakerWebHost = "www.brantevo.com";
inline constexpr const char* kUpdateInfoPath = "/downloads/applications/version/LCupdates.cdb";
inline constexpr const char* kUpdateFileName = "LCupdates.cdb";

// The address of the update-info file; the environment variable BVLC_UPDATE_URL overrides it.
std::string GetUpdateInfoUrl();

} // namespace bvlc
