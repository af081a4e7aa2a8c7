#include "cli/checked_output.h"
#include "cli/cli_log.h"
#include "cli/cli_observer.h"
#include "cli/cli_options.h"
#include "cli/cli_run.h"
#include "cli/exit_status.h"
#include "cli/input_reader.h"
#include "cli/link_history.h"
#include "cli/network_setup.h"
#include "cli/package_summary.h"
#include "cli/rules_commands.h"
#include "cli/settings_proxy.h"
#include "cli/store_notice.h"
#include "cli/stored_run.h"
#include "cli/watched_run.h"
#include "core/check/run/check_engine.h"
#include "core/check/run/check_record.h"
#include "core/check/run/curl_probe_engine.h"
#include "core/check/verdict/link_verdict.h"
#include "core/intake/add_links.h"
#include "core/intake/folder_expansion.h"
#include "core/intake/host_classifier.h"
#include "core/intake/page_grab.h"
#include "core/platform/atomic_file.h"
#include "core/report/report_words.h"
#include "core/results/results_store_start.h"

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <new>
#include <optional>

namespace {

using namespace bvlc;

using cli::AllOk;
using cli::SomeNotOk;
using cli::UsageOrInputError;
// Another run's final write takes moments; a store held longer than this is reported as in use.
constexpr std::chrono::milliseconds StoreOpenWait{3000};
constexpr std::chrono::milliseconds StoreFinishWait{10000};

void complain(const std::string& text) {
    std::fprintf(stderr, "bvlc-check: %s\n", text.c_str());
}

struct LinksRead {
    std::vector<LinkItem> list;
    bool allRead = true; // false when an input could not be read or memory ran out
};

// A page that gives no links says why; links left out are counted, so that none goes unsaid.
bool readPage(const std::string& page, const cli::CliOptions& options, LinksRead& read, LinkIndex& index,
              IntakeCounts& counts) {
    PageFetchOptions fetch;
    fetch.request.timeout = options.timeout;
    fetch.request.proxy = cli::proxyChoice(options);
    if (options.noPrivate)
        fetch.privateAddresses = PrivateAddressRule::RefuseAll;
    const HostClassifier classify = classifyLinkHost;
    const PageGrab grab = grabPageLinks(page, fetch, classify, options.allLinks);
    if (grab.failure) {
        complain("cannot read page '" + page + "': " + *grab.failure);
        return false;
    }
    if (grab.leftOut > 0)
        std::fprintf(stderr,
                     "page '%s': %zu links on hosts without rules left out (--all-links keeps them)\n",
                     page.c_str(), grab.leftOut);
    counts += addPageLinks(read.list, index, grab, classify);
    return true;
}

// An input's links, or nothing (said on standard error) when it cannot be read. Its text is let go
// before the rows are made, so that a long list's text and its rows are never held at once.
std::optional<FoundLinks> linksOfInput(const std::string& name) {
    const LinkFileRead input = cli::readInput(name);
    if (input.failure) {
        complain("cannot read '" + name + "': " + linkFileFailureText(*input.failure, false));
        return std::nullopt;
    }
    return findTextLinks(input.text);
}

// Reads every input into one list; an unreadable input is named and the others still count.
// What intake took is told on standard error, as the window's status bar tells it.
LinksRead readLinks(const std::vector<std::string>& inputs, const cli::CliOptions& options) {
    LinksRead read;
    LinkIndex index;
    const HostClassifier classify = classifyLinkHost;
    IntakeCounts counts;
    for (const std::string& name : inputs) {
        std::optional<FoundLinks> found = linksOfInput(name);
        if (!found) {
            read.allRead = false;
            continue;
        }
        counts += addFoundLinks(read.list, index, std::move(*found), classify, SharedText(name));
    }
    for (const std::string& page : options.pages)
        read.allRead = readPage(page, options, read, index, counts) && read.allRead;
    RequestOptions listing;
    listing.timeout = options.timeout;
    listing.proxy = cli::proxyChoice(options);
    const FolderExpansion folders = expandFolderLinks(
        read.list, index, [&listing](std::string_view link) { return listFolder(link, listing); }, classify);
    for (const std::string& failure : folders.failures)
        complain("cannot list the folder " + failure + "; it is checked as one link");
    if (folders.folders > 0)
        std::fprintf(stderr, "%zu folders listed: %zu files\n", folders.folders, folders.files);
    std::fprintf(stderr, "%s\n", intakeCountsText(counts, false).c_str());
    read.allRead = read.allRead && !counts.outOfMemory;
    return read;
}

// The store's rows joined to the list, or nothing (and why, told on standard error) when the
// store cannot be used.
struct StoreJoin {
    cli::JoinedList joined;
    bool keep = true; // false: the store can be read but not written
};

std::optional<StoreJoin> joinStore(const cli::CliOptions& options, std::vector<LinkItem> list) {
    const std::string& file = *options.stateFile;
    StoreStart start = startResultsStore(file, {}, StoreOpenWait);
    switch (start.outcome) {
    case StoreStartOutcome::ReadOnly:
        complain("results store '" + file + "' " + start.detail + "; the links are checked");
        return StoreJoin{
            cli::joinWithStore(std::move(list), std::move(start.rows), options.maxAge, storeTimeNow()),
            false};
    case StoreStartOutcome::InUse:
        complain("results store '" + file + "' is in use by another process; try again when it is free");
        return std::nullopt;
    case StoreStartOutcome::Unusable:
        complain("cannot use results store '" + file + "': " + start.detail);
        return std::nullopt;
    case StoreStartOutcome::SetAside:
        complain("results store '" + file + "' could not be used (" + start.detail + "); moved aside as '" +
                 start.setAsidePath.string() + "', a new one begins");
        break;
    default:
        break;
    }
    return StoreJoin{
        cli::joinWithStore(std::move(list), std::move(start.rows), options.maxAge, storeTimeNow()), true};
}

// The results kept for the end go to -o's file, replaced whole, or to standard output.
bool writeDocument(const cli::CliOptions& options, const std::string& document) {
    if (!options.outputFile) {
        cli::writeOutput(document);
        return true;
    }
    const FileWriteResult written = writeFileAtomically(*options.outputFile, document);
    if (!written.ok())
        complain("cannot write '" + *options.outputFile + "': " + written.reason);
    return written.ok();
}

int check(const cli::CliOptions& options) {
    if (const std::optional<std::string> why = cli::setUpCliLog(options.logFile)) {
        complain("cannot open log file '" + *options.logFile + "': " + *why);
        return UsageOrInputError;
    }
    cli::setUpNetworkRules();
    const std::string rulesInUse = cli::setUpHosterRules(options.ruleFiles);
    if (options.command == cli::Command::TestRules)
        return cli::testRuleSamples(options.inputs, options.jobs, options.timeout,
                                    options.noPrivate ? PrivateAddressRule::RefuseAll
                                                      : PrivateAddressRule::RefuseAfterPublic,
                                    cli::proxyChoice(options));
    if (options.command == cli::Command::RulesInfo)
        return cli::listHosterRules();

    if (options.watched)
        return cli::checkWatchedLists(options);
    if (options.historyLink)
        return cli::printLinkHistory(options);

    LinksRead read = readLinks(options.inputs, options);
    std::vector<LinkItem> list = std::move(read.list);
    const bool allRead = read.allRead;

    const CheckOptions checkOptions = cli::checkOptionsFor(options);
    std::optional<cli::StoredRun> state;
    bool resultsKept = true;
    if (options.stateFile) {
        std::optional<StoreJoin> joined = joinStore(options, std::move(list));
        if (!joined)
            return UsageOrInputError;
        state.emplace(*options.stateFile, std::move(joined->joined), joined->keep);
        resultsKept = joined->keep;
        list = state->takeRowsToProbe();
    }
    const bool showProgress = isatty(STDERR_FILENO) == 1;
    const cli::OutputStyle style{options.format, options.showSource, options.outputFile.has_value()};
    ReportFacts facts;
    facts.programVersion = programVersionText();
    facts.rulesVersion = rulesInUse;
    facts.checkedAt = storeTimeNow();
    facts.storedList = state.has_value();
    cli::CliObserver observer = state ? cli::CliObserver(style, showProgress, *state, options.changedOnly)
                                      : cli::CliObserver(style, showProgress);
    // One engine for the run: its connections and TLS sessions serve every link of it.
    NetworkSettings network = networkSettingsFromEnvironment();
    network.proxy = cli::proxyChoice(options);
    if (options.noPrivate)
        network.privateAddresses = PrivateAddressRule::RefuseAll;
    CheckRun run(std::move(list), checkOptions, observer,
                 defaultProbeServices(std::make_shared<CurlProbeEngine>(network)));
    if (state) // its rows carry their stored results, which would otherwise count as checked
        run.probeOnly(std::vector<bool>(run.rows().size(), true));
    cli::runUntilDoneOrInterrupted(run);

    // Results the store could not take make the run a failure, as a store that cannot be used does.
    bool stored = resultsKept;
    if (state) {
        if (const StoreStep finished = state->finish(StoreFinishWait); !finished.ok()) {
            complain("results not stored in '" + *options.stateFile + "': " + finished.detail);
            stored = false;
        }
        // The store's name stands for the list's. No Open: the store is none of the window's lists.
        if (options.notify) {
            cli::DesktopNotices notices;
            cli::sendNoticeOf(notices,
                              cli::storedChanges(std::filesystem::path(*options.stateFile).stem().string(),
                                                 *options.stateFile, *facts.checkedAt),
                              false);
        }
    }
    const std::vector<LinkItem>& rows = run.rows();
    std::string document = observer.takeDocument(facts);
    bool packagesDone = true;
    if (options.packages) {
        const std::vector<LinkItem> whole = state ? state->wholeList(rows) : rows;
        // A document would no longer be one with a summary after it.
        if (options.format == cli::OutputFormat::Text || options.format == cli::OutputFormat::Json)
            document += cli::packageSummary(whole, options.format == cli::OutputFormat::Json);
        packagesDone = !cli::hasUnfinishedPackage(whole);
    }
    const bool written = writeDocument(options, document);
    if (!allRead || !stored || !written || run.summary().error)
        return UsageOrInputError;
    // Cached rows are fresh OK results; only the checked ones can make the run not OK.
    const bool allOk = std::all_of(rows.begin(), rows.end(),
                                   [](const LinkItem& item) { return linkVerdict(item) == LinkVerdict::Ok; });
    return allOk && packagesDone ? AllOk : SomeNotOk;
}

// results that did not reach standard output, or log entries that did not reach the file, make
// the run a failure whatever the links said.
int exitStatusAfterWriting(int status) {
    const auto outputFailure = cli::finishOutput();
    if (outputFailure)
        complain("cannot write to standard output: " + *outputFailure);
    const auto logFailure = cli::finishCliLog();
    if (logFailure)
        complain("cannot write to the log file: " + *logFailure);
    return outputFailure || logFailure ? UsageOrInputError : status;
}

// Without --proxy or --no-proxy the run goes the way Preferences chose; false when that proxy
// cannot be used. The secret store is asked only by commands that go out to the network.
bool applySettingsProxy(cli::CliOptions& options) {
    if (options.proxy || options.noProxy || options.command == cli::Command::RulesInfo)
        return true;
    cli::SettingsProxy chosen = cli::proxyFromSettings();
    if (chosen.stored.error) {
        complain(*chosen.stored.error);
        return false;
    }
    if (chosen.notice)
        complain(*chosen.notice);
    if (chosen.stored.proxy && chosen.stored.proxy->empty())
        options.noProxy = true;
    else
        options.proxy = std::move(chosen.stored.proxy);
    return true;
}

} // namespace

int main(int argc, char** argv) {
    cli::reserveStandardStreams();
    const cli::ParsedCommandLine parsed = cli::parseCommandLine(argc, argv);
    if (!parsed.options) {
        complain(parsed.error);
        std::fputs("Try 'bvlc-check --help'.\n", stderr);
        return UsageOrInputError;
    }
    if (parsed.options->help) {
        cli::writeOutput(cli::usageText());
        return exitStatusAfterWriting(AllOk);
    }
    try {
        if (parsed.options->command == cli::Command::CheckRules)
            return exitStatusAfterWriting(
                cli::checkRuleFiles(parsed.options->inputs, parsed.options->ruleFiles));
        cli::CliOptions options = *parsed.options;
        if (!applySettingsProxy(options))
            return UsageOrInputError;
        return exitStatusAfterWriting(check(options));
    } catch (const std::exception& e) {
        complain(e.what());
        return UsageOrInputError;
    }
}
