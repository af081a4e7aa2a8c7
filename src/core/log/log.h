#pragma once

#include <string_view>

// The process-wide application log. Entries go wherever the logger was set up to write them;
// before set-up, or with the log file switched off, they are dropped.
namespace bvlc {

void logInfo(std::string_view text);
void logWarning(std::string_view text);
void logError(std::string_view text);

} // namespace bvlc
