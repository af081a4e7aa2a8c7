#include "cli/network_setup.h"

#include "core/check/hosters/header_rules.h"
#include "core/check/hosters/host_tables.h"
#include "core/check/http/user_agent.h"
#include "core/check/probe/inet.h"
#include "core/platform/app_version.h"
#include "core/platform/maker_site.h"

#include <string>

namespace bvlc::cli {

void setUpNetworkRules() {
    initNetwork();
    const AppVersion version = getExeFileVersion();
    setUserAgentInfo(version.major(), version.minor(), version.release(), ProductName, "BvLC",
                     "https://" + std::string(MakerHost));
    fillHeaderRules();
    defaultHostTables(); // built now rather than inside the first look-up
}

} // namespace bvlc::cli
