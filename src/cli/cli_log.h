#pragma once

#include <optional>
#include <string>

namespace bvlc::cli {

// Points the process-wide log at the file when one is named (appending), else drops every entry.
// Nothing when that worked, else the reason the file cannot be opened (entries are then dropped).
// Never creates a folder.
std::optional<std::string> setUpCliLog(const std::optional<std::string>& logFile);

// Flushes the log. Nothing when every entry reached the file, else the first reason one did not.
std::optional<std::string> finishCliLog();

} // namespace bvlc::cli
