#pragma once

#include <string>

namespace bvlc {

// The maker's web host, where the update-info file is published.
inline constexpr const char* MakerWebHost = "www.brantevo.com";
inline constexpr const char* UpdateInfoPath = "/downloads/applications/version/LCupdates.cdb";
inline constexpr const char* UpdateFileName = "LCupdates.cdb";

// The address of the update-info file; the environment variable BVLC_UPDATE_URL overrides it.
std::string getUpdateInfoUrl();

inline constexpr const char* RulePackFileName = "LCrules.pack";

// The address of the rule pack: beside the update-info file (so it follows BVLC_UPDATE_URL);
// the environment variable BVLC_RULE_PACK_URL overrides it.
std::string getRulePackUrl();

} // namespace bvlc
