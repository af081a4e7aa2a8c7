#pragma once

namespace bvlc::cli {

// Prepares what every probe relies on: the network library, the agent string, header rules and
// host tables.
void setUpNetworkRules();

} // namespace bvlc::cli
