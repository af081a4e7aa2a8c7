#include "cli/cli_options.h"

#include <getopt.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string_view>

namespace bvlc::cli {

namespace {

constexpr std::size_t kMaxJobs = 1024;
constexpr double kMaxTimeoutSeconds = 3600;

std::optional<std::size_t> ParseCount(std::string_view text, std::size_t most) {
    std::size_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || value < 1 || value > most)
        return std::nullopt;
    return value;
}

std::optional<std::chrono::milliseconds> ParseSeconds(std::string_view text) {
    double seconds = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), seconds);
    if (error != std::errc() || end != text.data() + text.size() || !(seconds > 0) ||
        seconds > kMaxTimeoutSeconds)
        return std::nullopt;
    // A positive time-out below a millisecond must not round to "no time at all".
    return std::chrono::milliseconds(std::max(1L, std::lround(seconds * 1000)));
}

enum OptionId { kJson = 1000, kJobs, kPerHost, kTimeout, kLog, kHelp, kState, kMaxAge, kChanged };

// Ten years: far beyond any age a list is kept for, and far from overflowing.
constexpr std::int64_t kLongestMaxAgeSeconds = 10LL * 366 * 24 * 3600;

} // namespace

TParsedCommandLine ParseCommandLine(int argc, char** argv) {
    static const option longOptions[] = {
        {"json", no_argument, nullptr, kJson},
        {"jobs", required_argument, nullptr, kJobs},
        {"per-host", required_argument, nullptr, kPerHost},
        {"timeout", required_argument, nullptr, kTimeout},
        {"log", required_argument, nullptr, kLog},
        {"help", no_argument, nullptr, kHelp},
        {"state", required_argument, nullptr, kState},
        {"max-age", required_argument, nullptr, kMaxAge},
        {"changed", no_argument, nullptr, kChanged},
        {nullptr, 0, nullptr, 0},
    };
    TCliOptions options;
    optind = 0; // start afresh, whatever parsed before
    opterr = 0; // the messages are ours
    int id = 0;
    // NOLINTNEXTLINE(concurrency-mt-unsafe): the options are read once, before any thread starts
    while ((id = getopt_long(argc, argv, "+hj:", longOptions, nullptr)) != -1) {
        const std::string_view value = optarg ? optarg : "";
        switch (id) {
        case kJson:
            options.json = true;
            break;
        case 'j':
        case kJobs:
            if (auto jobs = ParseCount(value, kMaxJobs))
                options.jobs = *jobs;
            else
                return {std::nullopt, "--jobs needs a whole number from 1 to 1024"};
            break;
        case kPerHost:
            if (auto perHost = ParseCount(value, kMaxJobs))
                options.perHost = *perHost;
            else
                return {std::nullopt, "--per-host needs a whole number from 1 to 1024"};
            break;
        case kTimeout:
            if (auto timeout = ParseSeconds(value))
                options.timeout = *timeout;
            else
                return {std::nullopt, "--timeout needs a number of seconds above 0, at most 3600"};
            break;
        case kLog:
            if (value.empty())
                return {std::nullopt, "--log needs a file name"};
            options.logFile = std::string(value);
            break;
        case kState:
            if (value.empty())
                return {std::nullopt, "--state needs a file name"};
            options.stateFile = std::string(value);
            break;
        case kMaxAge:
            if (auto age = ParseDuration(value))
                options.maxAge = *age;
            else
                return {std::nullopt,
                        "--max-age needs a whole number with a unit: s, m, h, d or w (e.g. 12h, 3d)"};
            break;
        case kChanged:
            options.changedOnly = true;
            break;
        case 'h':
        case kHelp:
            options.help = true;
            break;
        default:
            return {std::nullopt, std::string("unknown option or missing value: ") + argv[optind - 1]};
        }
    }
    if (!options.stateFile && (options.maxAge || options.changedOnly))
        return {std::nullopt,
                std::string(options.maxAge ? "--max-age" : "--changed") + " needs --state FILE"};
    for (int i = optind; i < argc; ++i)
        options.inputs.emplace_back(argv[i]);
    if (options.inputs.empty())
        options.inputs.emplace_back("-");
    return {options, {}};
}

std::optional<std::chrono::seconds> ParseDuration(std::string_view text) {
    if (text.size() < 2)
        return std::nullopt;
    std::int64_t unit = 0;
    switch (text.back()) {
    case 's':
        unit = 1;
        break;
    case 'm':
        unit = 60;
        break;
    case 'h':
        unit = 3600;
        break;
    case 'd':
        unit = 86400;
        break;
    case 'w':
        unit = 7 * 86400;
        break;
    default:
        return std::nullopt;
    }
    const std::string_view number = text.substr(0, text.size() - 1);
    std::int64_t count = 0;
    const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), count);
    if (error != std::errc() || end != number.data() + number.size() || count < 1 ||
        count > kLongestMaxAgeSeconds / unit)
        return std::nullopt;
    return std::chrono::seconds(count * unit);
}

std::string UsageText() {
    return R"(Usage: bvlc-check [OPTION]... [FILE]...
Checks whether the web links in the FILEs are alive, the way Brantevo Link Checker does.
With no FILE, or when FILE is -, links are read from standard input.

Every line that starts with http:// or https:// (after blanks) is a link; other lines are
skipped, and a link given twice is checked once.

Output: one line per link, in input order, with tab-separated fields:
  status  verdict  host support  link
  status        the HTTP status of the final answer, 404 for a file the hoster reports missing,
                or a failure: -1 no usable host, -2 no request possible, -3 no answer (refused,
                not resolved, TLS failure or time-out), -4 unreadable answer
  verdict       OK, dead, server error, timed out, unchecked or unknown status
  host support  supported, unsupported or unknown: whether the status of links on that host
                can be told (on an unsupported host every result is "unknown status")

Options:
      --json          print JSON Lines instead: one object per link with the keys
                      "link", "status", "verdict", "host_support" and "file_size"
  -j, --jobs N        check up to N links at once (default 8; 1 checks one after the other)
      --per-host P    check at most P links of one host at once (default 4)
      --timeout S     give up on a link after S seconds (default 10; fractions allowed)
      --log FILE      append the check log to FILE (nothing is logged otherwise)
      --state FILE    read and update the results store FILE (made when missing): every
                      result is written to it as it arrives, with when it was checked and what
                      the check before said; the window opens the same file (--state, File →
                      Open results…)
      --max-age AGE   with --state: links whose last OK check is younger than AGE (90s, 30m,
                      12h, 3d, 2w) are not asked again; their stored result is printed, marked
                      "cached". A link that was not OK is always asked again
      --changed       with --state: print only links whose verdict this check changed
  -h, --help          show this help and exit

With --state, --json adds "checked_at", "previous_verdict", "changed" and "cached", and a text
line of a stored result ends in a fifth field, "cached". Two runs on one store take turns; a run
that cannot have the store within a few seconds says so and exits with status 2.

A progress line goes to standard error when it is a terminal. Settings are never written.
Ctrl+C stops the check after the links being checked; links not checked by then are not listed.

Exit status:
  0  every link is OK
  1  at least one link is not OK
  2  wrong usage, or an input could not be read (the other inputs are still checked), or the
     results store could not be used

Examples:
  bvlc-check links.txt
  xclip -o | bvlc-check --jobs 16 -
  bvlc-check --json --timeout 5 a.txt b.txt > results.jsonl
  bvlc-check --state nightly.db --max-age 3d --changed links.txt
)";
}

} // namespace bvlc::cli
