#pragma once

#include "core/check/probe/link_probe.h"

#include <curl/curl.h>

#include <stop_token>

namespace bvlc {

// Runs the handle's transfer to its end on a multi handle of its own. A stop request ends it at
// once with CURLE_ABORTED_BY_CALLBACK.
CURLcode performUntilStopped(CURL* easy, const std::stop_token& stop);

// Runs every request of the probe, one after the other, waiting where it asks to. A stop request
// ends it at once, as a link that was not answered.
ProbeResult runProbeUntilStopped(LinkProbe& probe, const std::stop_token& stop);

} // namespace bvlc
