#include "cli/cli_options.h"

#include "core/check/failure_cause.h"
#include "core/check/http/proxy_address.h"
#include "core/check/verdict/link_verdict.h"
#include "core/check/verdict/status_meaning.h"
#include "core/intake/link_file.h"
#include "core/results/result_json.h"

#include <getopt.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstddef>
#include <string_view>

namespace bvlc::cli {

namespace {

constexpr std::size_t MaxJobs = 1024;
constexpr double MaxTimeoutSeconds = 3600;

std::optional<std::size_t> parseCount(std::string_view text, std::size_t most) {
    std::size_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || value < 1 || value > most)
        return std::nullopt;
    return value;
}

std::optional<std::chrono::milliseconds> parseSeconds(std::string_view text) {
    double seconds = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), seconds);
    if (error != std::errc() || end != text.data() + text.size() || !(seconds > 0) ||
        seconds > MaxTimeoutSeconds)
        return std::nullopt;
    // A positive time-out below a millisecond must not round to "no time at all".
    return std::chrono::milliseconds(std::max(1L, std::lround(seconds * 1000)));
}

constexpr int MaxRetries = 5;
constexpr double MaxWaitSeconds = 24 * 60 * 60;
constexpr double MaxHostIntervalSeconds = 60;
constexpr double LongestNoticeWaitSeconds = 60 * 60;

// "90", "90s", "1.5m", "500ms", "1h": a duration from 0 up to `most` seconds.
std::optional<std::chrono::milliseconds> parseDuration(std::string_view text, double most) {
    struct Unit {
        std::string_view suffix;
        double seconds;
    };
    constexpr Unit Units[] = {{"ms", 0.001}, {"s", 1}, {"m", 60}, {"h", 3600}};
    double scale = 1;
    for (const Unit& unit : Units) {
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

std::optional<int> parseRetries(std::string_view text) {
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size() || value < 0 ||
        value > MaxRetries)
        return std::nullopt;
    return value;
}

enum OptionId {
    Json = 1000,
    Format,
    Output,
    Jobs,
    PerHost,
    Timeout,
    MaxWait,
    Retries,
    HostInterval,
    Log,
    NoPrivate,
    Help,
    Rules,
    CheckRules,
    TestRules,
    RulesInfo,
    State,
    MaxAge,
    Changed,
    History,
    ShowSource,
    Packages,
    FromPage,
    AllLinks,
    Watched,
    Notify,
    NoticeWait,
    Proxy,
    NoProxy
};

// "a, b or c" (or "and"), each word quoted when asked.
std::string listed(const std::vector<std::string>& words, bool quoted, const char* last = " or ") {
    std::string text;
    for (std::size_t i = 0; i < words.size(); ++i) {
        if (i > 0)
            text += i + 1 == words.size() ? last : ", ";
        text += quoted ? '"' + words[i] + '"' : words[i];
    }
    return text;
}

// Breaks text into lines of at most width characters, each after the indent but the first.
std::string wrapped(const std::string& text, std::size_t width, const std::string& indent) {
    std::string out;
    std::size_t lineLength = 0;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find(' ', start);
        if (end == std::string::npos)
            end = text.size();
        const std::string word = text.substr(start, end - start);
        if (lineLength > 0 && lineLength + 1 + word.size() > width) {
            out += "\n" + indent;
            lineLength = 0;
        } else if (lineLength > 0) {
            out += ' ';
            ++lineLength;
        }
        out += word;
        lineLength += word.size();
        start = end + 1;
    }
    return out;
}

std::vector<std::string> verdictWords() {
    std::vector<std::string> words;
    for (const StatusMeaning meaning : allStatusMeanings())
        words.emplace_back(statusMeaningWords(meaning));
    return words;
}

std::vector<std::string> jsonKeys(JsonKeyPresence presence) {
    std::vector<std::string> keys;
    for (const ResultJsonKey& key : ResultJsonKeys)
        if (key.presence == presence)
            keys.emplace_back(key.name);
    return keys;
}

// What a key that is left out when empty holds; a key without words here is listed by name.
std::string jsonKeyMeaning(std::string_view key) {
    if (key == "redirects")
        return "the redirects followed ([{\"status\": 301, \"url\": …}])";
    if (key == "source")
        return "where the link was read ({\"file\": …, \"line\": …, \"column\": …}, or {\"page\": URL} for "
               "a link from a web page)";
    return {};
}

std::string helpOptionalJsonKeys() {
    std::string text;
    for (const std::string& key : jsonKeys(JsonKeyPresence::WhenKnown)) {
        const std::string meaning = jsonKeyMeaning(key);
        text += (text.empty() ? "\"" : "; \"") + key + "\"" + (meaning.empty() ? "" : ", " + meaning);
    }
    return text.empty() ? text : "; when known: " + text;
}

std::vector<std::string> errorKeys() {
    std::vector<std::string> keys;
    for (unsigned number = 1; number < 256; ++number) {
        if (const auto cause = failureCauseFromNumber(static_cast<std::uint8_t>(number)))
            keys.emplace_back(failureCauseKey(*cause));
    }
    return keys;
}

// Ten years: far beyond any age a list is kept for, and far from overflowing.
constexpr std::int64_t LongestMaxAgeSeconds = 10LL * 366 * 24 * 3600;

} // namespace

std::string helpVerdictList() {
    return listed(verdictWords(), false);
}

std::string helpJsonKeyList() {
    return listed(jsonKeys(JsonKeyPresence::Always), true, " and ");
}

std::string helpErrorKeyList() {
    return listed(errorKeys(), true);
}

namespace {} // namespace

ParsedCommandLine parseCommandLine(int argc, char** argv) {
    static const option LongOptions[] = {
        {"json", no_argument, nullptr, Json},
        {"format", required_argument, nullptr, Format},
        {"output", required_argument, nullptr, Output},
        {"jobs", required_argument, nullptr, Jobs},
        {"per-host", required_argument, nullptr, PerHost},
        {"timeout", required_argument, nullptr, Timeout},
        {"max-wait", required_argument, nullptr, MaxWait},
        {"retries", required_argument, nullptr, Retries},
        {"host-interval", required_argument, nullptr, HostInterval},
        {"log", required_argument, nullptr, Log},
        {"no-private", no_argument, nullptr, NoPrivate},
        {"help", no_argument, nullptr, Help},
        {"rules", required_argument, nullptr, Rules},
        {"check-rules", no_argument, nullptr, CheckRules},
        {"test-rules", no_argument, nullptr, TestRules},
        {"rules-info", no_argument, nullptr, RulesInfo},
        {"state", required_argument, nullptr, State},
        {"max-age", required_argument, nullptr, MaxAge},
        {"changed", no_argument, nullptr, Changed},
        {"history", required_argument, nullptr, History},
        {"show-source", no_argument, nullptr, ShowSource},
        {"packages", no_argument, nullptr, Packages},
        {"from-page", required_argument, nullptr, FromPage},
        {"all-links", no_argument, nullptr, AllLinks},
        {"watched", no_argument, nullptr, Watched},
        {"notify", no_argument, nullptr, Notify},
        {"notice-wait", required_argument, nullptr, NoticeWait},
        {"proxy", required_argument, nullptr, Proxy},
        {"no-proxy", no_argument, nullptr, NoProxy},
        {nullptr, 0, nullptr, 0},
    };
    CliOptions options;
    bool formatGiven = false;
    bool noticeWaitGiven = false;
    optind = 0; // start afresh, whatever parsed before
    opterr = 0; // the messages are ours
    int id = 0;
    // NOLINTNEXTLINE(concurrency-mt-unsafe): the options are read once, before any thread starts
    while ((id = getopt_long(argc, argv, "+hj:o:", LongOptions, nullptr)) != -1) {
        const std::string_view value = optarg ? optarg : "";
        switch (id) {
        case Json:
        case Format: {
            const auto format = id == Json ? std::optional(OutputFormat::Json) : outputFormatFromName(value);
            if (!format)
                return {std::nullopt, "--format needs one of text, json, csv, markdown, html or junit"};
            if (formatGiven && *format != options.format)
                return {std::nullopt, "--json and --format, or two --format, name different formats"};
            options.format = *format;
            formatGiven = true;
            break;
        }
        case 'o':
        case Output:
            if (value.empty())
                return {std::nullopt, "-o needs a file name"};
            options.outputFile = std::string(value);
            break;
        case 'j':
        case Jobs:
            if (auto jobs = parseCount(value, MaxJobs))
                options.jobs = *jobs;
            else
                return {std::nullopt, "--jobs needs a whole number from 1 to 1024"};
            break;
        case PerHost:
            if (auto perHost = parseCount(value, MaxJobs))
                options.perHost = *perHost;
            else
                return {std::nullopt, "--per-host needs a whole number from 1 to 1024"};
            break;
        case Timeout:
            if (auto timeout = parseSeconds(value))
                options.timeout = *timeout;
            else
                return {std::nullopt, "--timeout needs a number of seconds above 0, at most 3600"};
            break;
        case MaxWait:
            if (auto wait = parseDuration(value, MaxWaitSeconds))
                options.maxWait = *wait;
            else
                return {std::nullopt, "--max-wait needs a duration from 0 to 24h, such as 90, 90s or 2m"};
            break;
        case Retries:
            if (auto retries = parseRetries(value))
                options.retries = *retries;
            else
                return {std::nullopt, "--retries needs a whole number from 0 to 5"};
            break;
        case HostInterval:
            if (auto interval = parseDuration(value, MaxHostIntervalSeconds))
                options.hostInterval = *interval;
            else
                return {std::nullopt,
                        "--host-interval needs a duration from 0 to 60s, such as 2, 2s or 500ms"};
            break;
        case Log:
            if (value.empty())
                return {std::nullopt, "--log needs a file name"};
            options.logFile = std::string(value);
            break;
        case State:
            if (value.empty())
                return {std::nullopt, "--state needs a file name"};
            options.stateFile = std::string(value);
            break;
        case MaxAge:
            if (auto age = parseDuration(value))
                options.maxAge = *age;
            else
                return {std::nullopt,
                        "--max-age needs a whole number with a unit: s, m, h, d or w (e.g. 12h, 3d)"};
            break;
        case Changed:
            options.changedOnly = true;
            break;
        case History:
            if (value.empty())
                return {std::nullopt, "--history needs a link"};
            options.historyLink = std::string(value);
            break;
        case ShowSource:
            options.showSource = true;
            break;
        case Packages:
            options.packages = true;
            break;
        case FromPage:
            if (value.empty())
                return {std::nullopt, "--from-page needs a web address"};
            options.pages.emplace_back(value);
            break;
        case AllLinks:
            options.allLinks = true;
            break;
        case Watched:
            options.watched = true;
            break;
        case Notify:
            options.notify = true;
            break;
        case NoticeWait:
            if (auto wait = parseDuration(value, LongestNoticeWaitSeconds))
                options.noticeWait = *wait;
            else
                return {std::nullopt, "--notice-wait needs a duration from 0 to 1h, such as 90, 90s or 5m"};
            noticeWaitGiven = true;
            break;
        case Rules:
            if (value.empty())
                return {std::nullopt, "--rules needs a file name"};
            options.ruleFiles.emplace_back(value);
            break;
        case CheckRules:
        case TestRules:
        case RulesInfo: {
            const Command command = id == CheckRules  ? Command::CheckRules
                                    : id == TestRules ? Command::TestRules
                                                      : Command::RulesInfo;
            if (options.command != Command::Check && options.command != command)
                return {std::nullopt, "--check-rules, --test-rules and --rules-info cannot go together"};
            options.command = command;
            break;
        }
        case NoPrivate:
            options.noPrivate = true;
            break;
        case Proxy:
            // The value is not echoed: it may carry a password.
            if (auto proxy = parseProxyAddress(value))
                options.proxy = std::move(*proxy);
            else
                return {std::nullopt, "--proxy needs http://host:port or socks5://host:port, optionally "
                                      "with user@ or user:password@ before the host"};
            break;
        case NoProxy:
            options.noProxy = true;
            break;
        case 'h':
        case Help:
            options.help = true;
            break;
        default:
            return {std::nullopt, std::string("unknown option or missing value: ") + argv[optind - 1]};
        }
    }
    if (options.watched &&
        (options.stateFile || options.maxAge || options.packages || !options.pages.empty() || optind < argc))
        return {std::nullopt, "--watched checks the window's lists: it takes no links, --from-page, --state, "
                              "--max-age or --packages"};
    if (options.historyLink && !options.stateFile)
        return {std::nullopt, "--history needs --state FILE"};
    if (options.historyLink && (options.maxAge || options.changedOnly || options.notify || options.packages ||
                                !options.pages.empty() || optind < argc))
        return {std::nullopt, "--history prints a link's story from the store: it takes no links to check, "
                              "--from-page, --max-age, --changed, --notify or --packages"};
    if (!options.stateFile && !options.watched && (options.maxAge || options.changedOnly || options.notify))
        return {std::nullopt, std::string(options.maxAge        ? "--max-age"
                                          : options.changedOnly ? "--changed"
                                                                : "--notify") +
                                  " needs --state FILE or --watched"};
    if (noticeWaitGiven && !(options.watched && options.notify))
        return {std::nullopt, "--notice-wait needs --watched --notify"};
    if (options.noProxy && options.proxy)
        return {std::nullopt, "--proxy and --no-proxy cannot go together"};
    for (int i = optind; i < argc; ++i)
        options.inputs.emplace_back(argv[i]);
    if (options.allLinks && options.pages.empty())
        return {std::nullopt, "--all-links needs --from-page URL"};
    if (options.inputs.empty() && options.pages.empty() && options.command == Command::Check &&
        !options.watched)
        options.inputs.emplace_back("-");
    return {options, {}};
}

std::optional<std::string> proxyChoice(const CliOptions& options) {
    return options.noProxy ? std::optional<std::string>(std::string()) : options.proxy;
}

std::optional<OutputFormat> outputFormatFromName(std::string_view name) {
    constexpr std::pair<std::string_view, OutputFormat> Names[] = {
        {"text", OutputFormat::Text},         {"json", OutputFormat::Json}, {"csv", OutputFormat::Csv},
        {"markdown", OutputFormat::Markdown}, {"html", OutputFormat::Html}, {"junit", OutputFormat::Junit},
    };
    for (const auto& [known, format] : Names) {
        if (name == known)
            return format;
    }
    return std::nullopt;
}

std::optional<std::chrono::seconds> parseDuration(std::string_view text) {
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
        unit = std::int64_t{7} * 86400;
        break;
    default:
        return std::nullopt;
    }
    const std::string_view number = text.substr(0, text.size() - 1);
    std::int64_t count = 0;
    const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), count);
    if (error != std::errc() || end != number.data() + number.size() || count < 1 ||
        count > LongestMaxAgeSeconds / unit)
        return std::nullopt;
    return std::chrono::seconds(count * unit);
}

std::string usageText() {
    const std::string limit = std::to_string(MaxLinkFileSize >> 20) + " MB";
    const std::string errorKey = listed(jsonKeys(JsonKeyPresence::OnFailure), false);
    return R"(Usage: bvlc-check [OPTION]... [FILE]...
Checks whether the web links in the FILEs are alive, the way Brantevo Link Checker does.
With no FILE, or when FILE is -, links are read from standard input.

Links are found anywhere in the text (http:// or https://, any letter case), several on a line
too; a link given twice is checked once. Only regular files of at most )" +
           limit + R"( are read; a FIFO or
device is read only as standard input (-), which has the same limit.

Links of a file host with rules (see HOSTER RULES below) are judged by those rules: the page is
read as the rules ask and the first rule that matches gives the verdict, its reason and the
file's name and size. On a host without rules the status decides: 2xx OK; 404, 410 and the
other 4xx dead; 401 unavailable (login required); 403 blocked (access refused; checked again
next run); 451 unavailable (legal reasons); 429 try later; 5xx server error (503 with
Retry-After: try later); 405 and 501 (the GET after a refused HEAD), 418 and any status outside
100-599 unknown status. Every checked link carries evidence: the status line as answered
("HTTP 404 Not Found"), the failure and where ("connection refused by 127.0.0.1:1"), or the rule
that decided, with the hoster and whether its rules are confirmed.

A host that asks to slow down (429, 503 with Retry-After, or MEGA's rate limit) is waited for,
while links on other hosts go on; --max-wait bounds the whole wait for one host's links together,
counted from the host's first rate limit in the run. A link whose host would hold it past that,
or that was throttled three times, is listed as "try later". A reset connection, 408, 502, 503 or 504, or
MEGA's "try again" is asked again.

Output: one line per link, in input order, with tab-separated fields:
  status  verdict  host support  link
  status        the HTTP status of the final answer, 404 for a file the hoster reports missing,
                or a failure: -1 no usable host, -2 no request possible, -3 no answer (refused,
                not resolved, TLS failure or time-out), -4 unreadable answer; a 204 and a
                Cloudflare 200 without its usual headers count as 404 (--json's "http_status"
                and the evidence keep what the server answered)
  verdict       the status column's words, with a hoster's reason after a dash
                ("dead — deleted"):
                )" +
           wrapped(helpVerdictList(), 76, "                ") + R"(
  host support  supported, unsupported or unknown: whether the status of links on that host
                can be told (on an unsupported host every result is "unknown status")

Options:
      --json          print JSON Lines instead: one object per link with the keys
                      )" +
           wrapped(helpJsonKeyList() + "; and \"" + errorKey + "\" when the link gave no usable answer: " +
                       helpErrorKeyList() + helpOptionalJsonKeys(),
                   56, "                      ") +
           R"(
      --format FORMAT write the results as text (the default, a line per link as above),
                      json (as --json), csv (the window's export), markdown (a summary
                      line and a table of every link, dead and failing first, to paste
                      into a forum post or an issue), html (one self-contained page:
                      counts per verdict, a chart of the verdicts per host, and a table
                      of every link that sorts and filters in the browser) or junit
                      (JUnit XML for CI: one test suite per input file, one test case per
                      link, a failure for every link that is not OK); all but text and
                      json come whole at the end
  -o, --output FILE   write the results to FILE instead of standard output; FILE is
                      replaced only once the whole output is written (as exports are)
      --show-source   start each text line with where its link stands, as compilers do:
                      FILE:LINE:COLUMN: (line and column from 1, in characters; standard
                      input is -), so that an editor can jump there
  -j, --jobs N        check up to N links at once (default 8; 1 checks one after the other)
      --per-host P    check at most P links of one host at once (default 4)
      --timeout S     give up on a link after S seconds (default 10; fractions allowed);
                      every attempt has its own time-out
      --max-wait DURATION
                      wait for a throttling host's links, all of them together, up to
                      DURATION, counted from the host's first rate limit in the run; a link
                      it would hold longer is "try later" (default 2m; 0 to 24h, as 90,
                      90s, 1.5m or 500ms; 0 never waits)
      --retries N     ask again up to N times after a transient failure (a reset, a time-out
                      before the request went out, 408, 502, 503 without Retry-After, 504),
                      after 1 s, 2 s, 4 s, 8 s and 16 s: --retries 5 waits 31 s in all
                      (0 to 5, default 2: 3 s)
      --host-interval DURATION
                      leave at least DURATION between two requests to one host
                      (default 0; at most 60s)
      --log FILE      append the check log to FILE (nothing is logged otherwise)
      --rules FILE    also use the hoster rules in FILE for this run (repeatable; a hoster
                      named like a shipped or user one replaces it)
      --check-rules [FILE]...
                      check rule files and exit without checking links: each FILE, or with
                      none the built-in rules, the kept rule pack (its name and how many of its
                      hosters are in use), the user's and each --rules FILE; errors name the
                      file and place
      --test-rules [HOSTER]...
                      check the sample links of the named hosters (none: of every loaded
                      hoster) and list the rules that no longer hold (needs the internet);
                      samples obey --no-private, and one not on its hoster's hosts is not
                      asked ("NOT TESTED"); exit 0 when all hold, 1 otherwise
      --rules-info    list every loaded hoster: name, hosts, check, confirmed date and where
                      it came from (built in, the rule pack and its version, a user file)
      --no-private    refuse every request to a loopback, private or link-local address, also
                      for links given directly, rule samples and a BVLC_MEGA_API_URL
                      ("blocked"); IPv6 forms that embed an IPv4 address (NAT64, ::a.b.c.d)
                      count as it. Without it only a redirect that leaves a public address for
                      such an address is refused
      --state FILE    read and update the results store FILE (made when missing): every
                      result is written to it as it arrives, with when it was checked and what
                      the check before said; a printed result is in the store within 256
                      results (the run waits for the store when it is that far ahead), so a
                      killed run loses at most the last 256; the window opens the same file
                      (--state, File → Open results…)
      --max-age AGE   with --state: links whose last OK check is younger than AGE (90s, 30m,
                      12h, 3d, 2w) are not asked again; their stored result is printed, marked
                      "cached". A link that was not OK is always asked again
      --changed       with --state or --watched: print only links whose verdict this check
                      changed
      --history LINK  with --state: print LINK's story from the store and check nothing: a
                      line "LINK: OK since …, checked 14 times; dead since …" (moments in UTC,
                      ISO 8601), then each check the store keeps, oldest first: when, its
                      number, verdict, status, "changed" or "-", reason, evidence (tabs
                      between); --json gives one object a check ("link", "number",
                      "checked_at", "verdict", "status", "http_status", "reason", "evidence",
                      "changed"). Exit 0, 1 when the store keeps no check of LINK, 2 when the
                      store cannot be read
      --watched       check the window's named lists that have a schedule (every 6 hours,
                      daily, weekly), in the data folder "$XDG_DATA_HOME/Brantevo/BvLC/": of
                      each, the links not checked yet and those whose last check is older
                      than its schedule; results and history go to the list's own store, as
                      the window keeps them. Takes no links. The package's systemd user
                      timer, bvlc-check-watched.timer, runs it once switched on
      --notify        with --watched or --state: a desktop notification through the
                      freedesktop notification service when links newly died or came back
                      ("3 links died in ‘Forum A’"); none when nothing changed. With
                      --watched the notice offers Open, which starts the window (or brings
                      the running one forward) on that list with those links selected
      --notice-wait DURATION
                      with --watched --notify: after the last list, stay on the session bus
                      up to DURATION for a notice's Open (the service tells only the sender);
                      the run ends sooner once every notice is opened or closed, and waits
                      not at all when no notice was sent (default 5m; 0 to 1h, as 90, 90s or
                      5m; 0 sends notices without Open and does not wait)
      --from-page URL read the links of the web page URL (repeatable; with no FILE, standard
                      input is not read): one GET of at most 8 MiB, only HTML, with the
                      checks' rules for redirects, TLS and the local network; links in
                      href, src and the text, relative ones resolved; only those on hosts
                      with rules are kept. The page's own links are not followed
      --all-links     with --from-page: keep the page's links on every host
      --packages      after the links, print one line per package of split-archive parts
                      (see PACKAGES below; with text and json only, the html report has
                      a package column); exit 1 also when a package is not complete
      --proxy URL     send every request (checks, --from-page, --test-rules) through the
                      proxy URL: http://host:port or socks5://host:port, optionally with
                      user@ or user:password@ before the host; a password is never shown
      --no-proxy      connect directly, whatever the proxy variables and the window's
                      Preferences say
                      Without either, the proxy chosen in the window's Preferences is used
                      (its password from BVLC_PROXY_PASSWORD, else from the desktop's
                      secret store); with Preferences at "the system's" (the default), the
                      proxy variables (http_proxy, https_proxy, all_proxy, no_proxy)
  -h, --help          show this help and exit

With --state, --json adds "checked_at", "previous_verdict" (the verdict words the check before
printed, such as "connection refused"), "changed" (true when the words differ) and "cached", and
a text line of a stored result ends in a fifth field, "cached". Two runs on one store take turns; a run
that cannot have the store within a few seconds says so and exits with status 2. A store that
can be read but not written (a read-only folder) is read and its links are checked; the run
says that the results are not kept and exits with status 2.

FOLDER LINKS
A Pixeldrain list link (https://pixeldrain.com/l/ID) is asked for its files through the host's
public API before the check, and each file is checked as a link of its own, with its name and size
and the folder as its source; a folder that cannot be listed is said so and checked as one link.
A MEGA folder link is checked as one link, with its files counted.

PACKAGES
Links whose file names are parts of one split archive form a package: name.part1.rar,
name.part2.rar, ...; name.rar with name.r00, name.r01, ...; name.7z.001, name.zip.001 or any
name.001, ...; name.z01, name.z02, ... with name.zip. The name is the host's, else the link's
last path segment. Parts of one package on different hosts are mirrors of each other. A
package is complete when every part from 1 to the highest number seen has an OK link; otherwise
it is incomplete and its missing and dead parts are named ("part N of M dead on every host"),
or unchecked while a part waits for its check. With --packages a line per package follows the
links:
  package  state  name  parts; problems
with --json one object per package with the keys "package", "package_state" (complete,
incomplete or unchecked), "package_problem", "parts", "hosts" and "links". The window's export
gives each link of a package the keys "package", "package_part", "package_state" and
"package_problem".

HOSTER RULES
Built-in rules cover the supported hosts. Your own files go into the folder
"$XDG_DATA_HOME/Brantevo/BvLC/hosters/" (default ~/.local/share/...), as *.json, loaded in name
order after the built-in ones; the window reads the same folder. A file that cannot be read or
breaks the format is skipped with one message on standard error. The format is described in
docs/hoster-rules.md.

A progress line goes to standard error when it is a terminal. Settings are never written.
Ctrl+C stops the check at once: the links being checked are cut off, and links not checked by
then are not listed.

Exit status:
  0  every link is OK
  1  at least one link is not OK
  2  wrong usage, or an input could not be read or is too big (the other inputs are still
     checked), or the results store could not be used, or results or log entries could not
     be written (standard output closed or full, a --log file not writable); with
     --check-rules: a rule file is not valid or the kept rule pack is refused; with
     --test-rules: an unknown hoster
With --test-rules, 1 means a sample no longer holds.

Examples:
  bvlc-check links.txt
  xclip -o | bvlc-check --jobs 16 -
  bvlc-check --json --timeout 5 a.txt b.txt > results.jsonl
  bvlc-check --state nightly.db --max-age 3d --changed links.txt
  bvlc-check --watched --changed --notify
  bvlc-check --packages release-links.txt
  bvlc-check --from-page https://forum.example/thread/123 --packages
  bvlc-check --check-rules my-host.json
  bvlc-check --rules my-host.json links.txt
)";
}

} // namespace bvlc::cli
