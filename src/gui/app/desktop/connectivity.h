#pragma once

#include <functional>

namespace bvlc {

// Whether the computer has Internet connectivity (an IPv4 or IPv6 Internet route), asked afresh.
bool isInternetAvailable();

// Replaces the platform query, for example to run the window without a network; an empty
// function restores it.
void setInternetQuery(std::function<bool()> query);

} // namespace bvlc
