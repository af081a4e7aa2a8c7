#pragma once

#include <optional>
#include <string>

namespace bvlc::cli {

// Points the process-wide log at the file when one is named (appending), else drops every entry.
// False, with the reason in error, when the file cannot be opened.
// Never creates a folder.
bool SetUpCliLog(const std::optional<std::string>& logFile, std::string& error);

// Flushes the log. Nothing when every entry reached the file, else the first reason one did not.
std::optional<std::string> FinishCliLog();

} // namespace bvlc::cli
