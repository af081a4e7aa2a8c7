#pragma once

#include "cli/cli_options.h"
#include "core/check/run/check_engine.h"

namespace bvlc::cli {

// The check's options as the command line gives them.
CheckOptions checkOptionsFor(const CliOptions& options);

// Runs the check to its end on this thread. Ctrl+C stops it at once: the links in flight are
// cut off and stay unchecked, and wasInterrupted() says so from then on.
void runUntilDoneOrInterrupted(CheckRun& run);
bool wasInterrupted();

} // namespace bvlc::cli
