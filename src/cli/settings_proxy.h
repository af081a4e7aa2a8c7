#pragma once

#include "core/update/stored_proxy.h"

namespace bvlc::cli {

// The proxy Preferences chose, for a run given neither --proxy nor --no-proxy. Its password comes
// from BVLC_PROXY_PASSWORD when that is set, else from the desktop's secret store; without one
// the proxy is asked with the user alone, and `notice` says why.
struct SettingsProxy {
    StoredProxy stored;
    std::optional<std::string> notice;
};

SettingsProxy proxyFromSettings();

} // namespace bvlc::cli
