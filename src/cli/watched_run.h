#pragma once

#include "cli/cli_options.h"

namespace bvlc::cli {

// --watched: checks the window's named lists that have a schedule, each in its own results store
// in the data folder: the rows a scheduled check would take (scheduled_check.h), one list after
// the other. Results print as with --state; a line on standard error sums up each list, and with
// --notify a desktop notice tells what died or came back. Returns the exit status.
int checkWatchedLists(const CliOptions& options);

} // namespace bvlc::cli
