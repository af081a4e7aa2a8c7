#pragma once

#include "core/intake/link_file.h"

#include <string>

namespace bvlc::cli {

// The whole text of a file, or of standard input for "-", as UTF-8 (decoded like a file dropped
// on the window), within the link-file limit. Only "-" is read as a stream: a FIFO or a device
// named as FILE is refused, as the window refuses it.
LinkFileRead readInput(const std::string& name);

} // namespace bvlc::cli
