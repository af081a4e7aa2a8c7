#pragma once

#include "cli/cli_options.h"

namespace bvlc::cli {

// bvlc-check --state FILE --history LINK: the link's story as the store keeps it, in words and
// check by check (JSON Lines with --json). Nothing is checked and the store is not written.
// Returns the exit status: 0, 1 when the store keeps no check of the link, 2 when it cannot be
// read.
int printLinkHistory(const CliOptions& options);

} // namespace bvlc::cli
