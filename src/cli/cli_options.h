#pragma once

#include <chrono>
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace bvlc::cli {

struct TCliOptions {
    std::vector<std::string> inputs; // file names; "-" is standard input
    bool json = false;
    std::size_t jobs = 8;
    std::size_t perHost = 4;
    std::chrono::milliseconds timeout{10000};
    std::chrono::milliseconds maxWait{std::chrono::minutes(2)};
    int retries = 2;
    std::chrono::milliseconds hostInterval{0};
    std::optional<std::string> logFile;
    bool help = false;
};

// The options, or the reason the command line is wrong.
struct TParsedCommandLine {
    std::optional<TCliOptions> options;
    std::string error;
};

TParsedCommandLine ParseCommandLine(int argc, char** argv);
std::string UsageText();

} // namespace bvlc::cli
