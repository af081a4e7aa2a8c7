#pragma once

#include <chrono>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace bvlc::cli {

// How the results are written: line by line (text, JSON Lines), or as one document at the end.
enum class OutputFormat { Text, Json, Csv, Markdown, Html, Junit };

// What --format calls a format; nothing for any other name.
std::optional<OutputFormat> outputFormatFromName(std::string_view name);

// What the run does: check links, validate rule files, or check the hosters' samples.
enum class Command { Check, CheckRules, TestRules, RulesInfo };

struct CliOptions {
    Command command = Command::Check;
    // File names, "-" for standard input; rule files for CheckRules, hoster names for TestRules.
    std::vector<std::string> inputs;
    std::vector<std::string> ruleFiles;       // --rules, in order
    OutputFormat format = OutputFormat::Text; // --format; --json is --format json
    std::optional<std::string> outputFile;    // -o: the results go there, the file replaced whole
    bool showSource = false;                  // --show-source: text lines start with FILE:LINE:COL:
    std::size_t jobs = 8;
    std::size_t perHost = 4;
    std::chrono::milliseconds timeout{10000};
    std::chrono::milliseconds maxWait{std::chrono::minutes(2)};
    int retries = 2;
    std::chrono::milliseconds hostInterval{0};
    std::optional<std::string> logFile;
    bool noPrivate = false;                     // refuse every address in the local network, given links' too
    std::optional<std::string> stateFile;       // --state: the results store to read and update
    std::optional<std::chrono::seconds> maxAge; // --max-age: OK results younger than this are kept
    bool changedOnly = false;                   // --changed: print only links whose verdict changed
    std::optional<std::string> historyLink;     // --history LINK: print the link's story from --state's store
    bool packages = false;                      // --packages: a package summary after the links
    std::vector<std::string> pages;             // --from-page, in order: pages whose links are read
    bool allLinks = false;                      // --all-links: a page's links on every host
    bool watched = false;                       // --watched: the window's lists that have a schedule
    bool notify = false;                        // --notify: a desktop notice of links that died or came back
    // --notice-wait: how long --watched --notify stays on the bus for a notice's Open
    std::chrono::milliseconds noticeWait{std::chrono::minutes(5)};
    // --proxy, checked but kept whole for libcurl: it may carry a password, so it is never shown.
    std::optional<std::string> proxy;
    bool noProxy = false; // --no-proxy: the environment's proxy variables are ignored
    bool help = false;
};

// The proxy the command line asks for, as NetworkSettings::proxy takes it.
std::optional<std::string> proxyChoice(const CliOptions& options);

// The options, or the reason the command line is wrong.
struct ParsedCommandLine {
    std::optional<CliOptions> options;
    std::string error;
};

ParsedCommandLine parseCommandLine(int argc, char** argv);
std::string usageText();

// "90s", "30m", "12h", "3d", "2w": a whole number and its unit; nothing for anything else.
std::optional<std::chrono::seconds> parseDuration(std::string_view text);

// The parts of the help that come from the code's tables: the verdict words, the JSON keys (but
// "error", as "a, b and c") and the error key's values ("a, b or c").
std::string helpVerdictList();
std::string helpJsonKeyList();
std::string helpErrorKeyList();

} // namespace bvlc::cli
