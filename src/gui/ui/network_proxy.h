#pragma once

#include "core/update/stored_proxy.h"

// The proxy the window's checks and its update download go through, from Preferences. "The
// system's" is the environment's proxy variables where one is set (libcurl then follows no_proxy
// link by link), else the desktop's proxy settings as Qt reads them (libproxy); the desktop's
// list of hosts to reach directly is not followed then. GUI thread only (it may read the
// password from the secret store).
namespace bvlc {

StoredProxy windowProxy();

} // namespace bvlc
