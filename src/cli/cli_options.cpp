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

constexpr int kMaxRetries = 5;
constexpr double kMaxWaitSeconds = 24 * 60 * 60;
constexpr double kMaxHostIntervalSeconds = 60;

// "90", "90s", "1.5m", "500ms", "1h": a duration from 0 up to `most` seconds.
std::optional<std::chrono::milliseconds> ParseDuration(std::string_view text, double most) {
    struct Unit {
        std::string_view suffix;
        double seconds;
    };
    constexpr Unit units[] = {{"ms", 0.001}, {"s", 1}, {"m", 60}, {"h", 3600}};
    double scale = 1;
    for (const Unit& unit : units) {
        if (text.ends_with(unit.suffix)) {
            text.remove_suffix(unit.suffix.size());
            scale = unit.seconds;
            break;
        }
    }
    double value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size() || !(value >= 0) ||
        value * scale > most)
        return std::nullopt;
    return std::chrono::milliseconds(std::lround(value * scale * 1000));
}

std::optional<int> ParseRetries(std::string_view text) {
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size() || value < 0 ||
        value > kMaxRetries)
        return std::nullopt;
    return value;
}

enum OptionId { kJson = 1000, kJobs, kPerHost, kTimeout, kMaxWait, kRetries, kHostInterval, kLog, kHelp };

} // namespace

TParsedCommandLine ParseCommandLine(int argc, char** argv) {
    static const option longOptions[] = {
        {"json", no_argument, nullptr, kJson},
        {"jobs", required_argument, nullptr, kJobs},
        {"per-host", required_argument, nullptr, kPerHost},
        {"timeout", required_argument, nullptr, kTimeout},
        {"max-wait", required_argument, nullptr, kMaxWait},
        {"retries", required_argument, nullptr, kRetries},
        {"host-interval", required_argument, nullptr, kHostInterval},
        {"log", required_argument, nullptr, kLog},
        {"help", no_argument, nullptr, kHelp},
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
        case kMaxWait:
            if (auto wait = ParseDuration(value, kMaxWaitSeconds))
                options.maxWait = *wait;
            else
                return {std::nullopt, "--max-wait needs a duration from 0 to 24h, such as 90, 90s or 2m"};
            break;
        case kRetries:
            if (auto retries = ParseRetries(value))
                options.retries = *retries;
            else
                return {std::nullopt, "--retries needs a whole number from 0 to 5"};
            break;
        case kHostInterval:
            if (auto interval = ParseDuration(value, kMaxHostIntervalSeconds))
                options.hostInterval = *interval;
            else
                return {std::nullopt,
                        "--host-interval needs a duration from 0 to 60s, such as 2, 2s or 500ms"};
            break;
        case kLog:
            if (value.empty())
                return {std::nullopt, "--log needs a file name"};
            options.logFile = std::string(value);
            break;
        case 'h':
        case kHelp:
            options.help = true;
            break;
        default:
            return {std::nullopt, std::string("unknown option or missing value: ") + argv[optind - 1]};
        }
    }
    for (int i = optind; i < argc; ++i)
        options.inputs.emplace_back(argv[i]);
    if (options.inputs.empty())
        options.inputs.emplace_back("-");
    return {options, {}};
}

std::string UsageText() {
    return R"(Usage: bvlc-check [OPTION]... [FILE]...
Checks whether the web links in the FILEs are alive, the way Brantevo Link Checker does.
With no FILE, or when FILE is -, links are read from standard input.

Every line that starts with http:// or https:// (after blanks) is a link; other lines are
skipped, and a link given twice is checked once.

A host that asks to slow down (429, or 503 with Retry-After) is waited for, while links on
other hosts go on; a link whose host asks for longer than --max-wait, or that was throttled three
times, is listed as "try later". A reset connection, 408, 502, 503 or 504 is asked again.

Output: one line per link, in input order, with tab-separated fields:
  status  verdict  host support  link
  status        the HTTP status of the final answer, 404 for a file the hoster reports missing,
                or a failure: -1 no usable host, -2 no request possible, -3 no answer (refused,
                not resolved, TLS failure or time-out), -4 unreadable answer
  verdict       OK, dead, server error, timed out, unchecked, unknown status or try later
  host support  supported, unsupported or unknown: whether the status of links on that host
                can be told (on an unsupported host every result is "unknown status")

Options:
      --json          print JSON Lines instead: one object per link with the keys
                      "link", "status", "verdict", "host_support" and "file_size"
  -j, --jobs N        check up to N links at once (default 8; 1 checks one after the other)
      --per-host P    check at most P links of one host at once (default 4)
      --timeout S     give up on a link after S seconds (default 10; fractions allowed);
                      every attempt has its own time-out
      --max-wait DURATION
                      wait for a throttling host up to DURATION, counted from its first
                      rate limit of a link (default 2m; 90, 90s, 1.5m, 500ms; 0 never waits)
      --retries N     ask again up to N times after a transient failure, 1 s and then 2 s
                      later (0 to 5, default 2)
      --host-interval DURATION
                      leave at least DURATION between two requests to one host
                      (default 0; at most 60s)
      --log FILE      append the check log to FILE (nothing is logged otherwise)
  -h, --help          show this help and exit

A progress line goes to standard error when it is a terminal. Settings are never written.
Ctrl+C stops the check after the links being checked; links not checked by then are not listed.

Exit status:
  0  every link is OK
  1  at least one link is not OK
  2  wrong usage, or an input could not be read (the other inputs are still checked)

Examples:
  bvlc-check links.txt
  xclip -o | bvlc-check --jobs 16 -
  bvlc-check --json --timeout 5 a.txt b.txt > results.jsonl
)";
}

} // namespace bvlc::cli
