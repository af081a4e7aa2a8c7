#pragma once

#include <optional>
#include <string>

namespace bvlc::cli {

// Points the process-wide log at the file when one is named (appending), else drops every entry.
// False, with the reason in error, when the file cannot be opened.
bool SetUpCliLog(const std::optional<std::string>& logFile, std::string& error);

} // namespace bvlc::cli
