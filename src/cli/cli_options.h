#pragma once

#include <chrono>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace bvlc::cli {

struct TCliOptions {
    std::vector<std::string> inputs; // file names; "-" is standard input
    bool json = false;
    std::size_t jobs = 8;
    std::size_t perHost = 4;
    std::chrono::milliseconds timeout{10000};
    std::optional<std::string> logFile;
    std::optional<std::string> stateFile;       // --state: the results store to read and update
    std::optional<std::chrono::seconds> maxAge; // --max-age: OK results younger than this are kept
    bool changedOnly = false;                   // --changed: print only links whose verdict changed
    bool help = false;
};

// The options, or the reason the command line is wrong.
struct TParsedCommandLine {
    std::optional<TCliOptions> options;
    std::string error;
};

TParsedCommandLine ParseCommandLine(int argc, char** argv);
std::string UsageText();

// "90s", "30m", "12h", "3d", "2w": a whole number and its unit; nothing for anything else.
std::optional<std::chrono::seconds> ParseDuration(std::string_view text);

} // namespace bvlc::cli
