#pragma once

#include <cstddef>
#include <ctime>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

// Where the process-wide log (core/log/log.h) writes. Every entry is one line with a millisecond
// time stamp and its level, e.g. "2025-01-01 12:00:00.123 [info] Link check: …". Each time a log
// file is opened (at set-up and after every rotation) a header block names the application, host,
// user, session environment, platform and OS version.
namespace bvlc {

enum class LogFileState {
    Writing,     // entries go to the log file
    SwitchedOff, // "NoLogFile" is set: no file, entries are dropped
    Unavailable, // the file could not be opened: entries are dropped, the program goes on
};

struct LogFileOptions {
    std::filesystem::path folder; // AppDataPath
    std::string exeName;          // the executable's file name; ".log" replaces any extension
    std::size_t maxFileSize = std::size_t{10} * 1024 * 1024; // rotate once the file would grow past this
    std::size_t maxRotatedFiles = 5;
    std::string applicationName = "Brantevo Link Checker";
    bool noLogFile = false; // the "NoLogFile" setting: no file, entries are dropped
    // The time the header gives as the file's opening; tests pass their own.
    std::function<std::time_t()> clock = [] { return std::time(nullptr); };
};

// "<folder>/<exeName without extension>.log".
std::filesystem::path logFilePath(const std::filesystem::path& folder, std::string_view exeName);

// Unless `noLogFile` is set (the caller reads the "NoLogFile" setting; the first form never sets
// it), makes the process-wide logger write to the rotating log file (rotated past 10 MB, 5 kept,
// every entry flushed). Replaces whatever the logger wrote to before, so it may run again, e.g. with another
// folder. Entries held by holdLogEntriesUntilSetUp() go into the new file first.
LogFileState setUpLogging(const std::filesystem::path& appDataPath, std::string_view exeName);
LogFileState setUpLogging(const LogFileOptions& options);

// Keeps the entries logged before setUpLogging (for instance a damaged settings store found while
// the data folder is prepared) in memory, so that they reach the log file once it is open.
// Call first thing in main. holds at most the last 200 entries.
void holdLogEntriesUntilSetUp();

// Closes the log file; entries are dropped from now on.
void stopLogging();

} // namespace bvlc
