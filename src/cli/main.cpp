#include "cli/checked_output.h"
#include "cli/cli_log.h"
#include "cli/cli_observer.h"
#include "cli/cli_options.h"
#include "cli/input_reader.h"
#include "cli/network_setup.h"
#include "cli/rules_commands.h"
#include "cli/stored_run.h"
#include "core/check/check_engine.h"
#include "core/check/check_record.h"
#include "core/check/curl_probe_engine.h"
#include "core/check/link_verdict.h"
#include "core/intake/add_links.h"
#include "core/intake/host_classifier.h"
#include "core/results/results_store_start.h"

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <new>
#include <optional>

namespace {

using namespace bvlc;

constexpr int kAllOk = 0;
constexpr int kSomeNotOk = 1;
constexpr int kUsageOrInputError = 2;
constexpr std::chrono::milliseconds kInterruptCheckInterval{20};
// Another run's final write takes moments; a store held longer than this is reported as in use.
constexpr std::chrono::milliseconds kStoreOpenWait{3000};
constexpr std::chrono::milliseconds kStoreFinishWait{10000};

volatile std::sig_atomic_t interrupted = 0;

void OnInterrupt(int) {
    interrupted = 1;
}

// Ctrl+C stops the run at once: the links in flight are cut off and stay unchecked. The wait
// below returns every tick, so the flag is seen within one.
void RunUntilDoneOrInterrupted(TCheckRun& run) {
    std::signal(SIGINT, OnInterrupt);
    run.Start();
    while (run.IsRunning()) {
        if (interrupted) {
            run.RequestAbort();
            std::signal(SIGINT, SIG_DFL);
        }
        run.WaitForActivity();
        run.Poll();
    }
    std::signal(SIGINT, SIG_DFL);
}

void Complain(const std::string& text) {
    std::fprintf(stderr, "bvlc-check: %s\n", text.c_str());
}

// Reads every input into one list; an unreadable input is named and the others still count.
// What intake took is told on standard error, as the window's status bar tells it.
bool ReadLinks(const std::vector<std::string>& inputs, std::vector<TLinkItem>& list) {
    TLinkIndex index;
    const HostClassifier classify = ClassifyLinkHost;
    TIntakeCounts counts;
    bool allRead = true;
    for (const std::string& name : inputs) {
        const LinkFileRead read = cli::readInput(name);
        if (read.failure) {
            Complain("cannot read '" + name + "': " + linkFileFailureText(*read.failure, false));
            allRead = false;
            continue;
        }
        counts += AddLinksFromText(list, index, read.text, classify);
    }
    std::fprintf(stderr, "%s\n", IntakeCountsText(counts, false).c_str());
    return allRead && !counts.OutOfMemory;
}

// The store's rows joined to the list, or nothing (and why, told on standard error) when the
// store cannot be used.
std::optional<cli::JoinedList> JoinStore(const cli::TCliOptions& options, std::vector<TLinkItem> list) {
    const std::string& file = *options.stateFile;
    StoreStart start = StartResultsStore(file, {}, kStoreOpenWait);
    switch (start.outcome) {
    case StoreStartOutcome::InUse:
        Complain("results store '" + file + "' is in use by another process; try again when it is free");
        return std::nullopt;
    case StoreStartOutcome::Unusable:
        Complain("cannot use results store '" + file + "': " + start.detail);
        return std::nullopt;
    case StoreStartOutcome::SetAside:
        Complain("results store '" + file + "' could not be used (" + start.detail + "); moved aside as '" +
                 start.setAsidePath.string() + "', a new one begins");
        break;
    default:
        break;
    }
    return cli::JoinWithStore(std::move(list), std::move(start.rows), options.maxAge, StoreTimeNow());
}

int Check(const cli::TCliOptions& options) {
    if (const std::optional<std::string> why = cli::SetUpCliLog(options.logFile)) {
        Complain("cannot open log file '" + *options.logFile + "': " + *why);
        return kUsageOrInputError;
    }
    cli::SetUpNetworkRules();
    cli::SetUpHosterRules(options.ruleFiles);
    if (options.command == cli::Command::TestRules)
        return cli::TestRuleSamples(options.inputs, options.jobs, options.timeout);

    std::vector<TLinkItem> list;
    const bool allRead = ReadLinks(options.inputs, list);

    TCheckOptions checkOptions;
    checkOptions.Jobs = options.jobs;
    checkOptions.PerHost = options.perHost;
    checkOptions.Timeout = options.timeout;
    checkOptions.MaxWait = options.maxWait;
    checkOptions.Retries = options.retries;
    checkOptions.HostInterval = options.hostInterval;
    checkOptions.TickInterval = kInterruptCheckInterval;
    std::optional<cli::StoredRun> state;
    if (options.stateFile) {
        std::optional<cli::JoinedList> joined = JoinStore(options, std::move(list));
        if (!joined)
            return kUsageOrInputError;
        state.emplace(*options.stateFile, std::move(*joined));
        list = state->rowsToProbe();
    }
    const bool showProgress = isatty(STDERR_FILENO) == 1;
    cli::TCliObserver observer =
        state ? cli::TCliObserver(options.json, showProgress, *state, options.changedOnly)
              : cli::TCliObserver(options.json, showProgress);
    // One engine for the run: its connections and TLS sessions serve every link of it.
    TNetworkSettings network = NetworkSettingsFromEnvironment();
    if (options.noPrivate)
        network.PrivateAddresses = PrivateAddressRule::RefuseAll;
    TCheckRun run(std::move(list), checkOptions, observer,
                  DefaultProbeServices(std::make_shared<TCurlProbeEngine>(network)));
    if (state) // its rows carry their stored results, which would otherwise count as checked
        run.ProbeOnly(std::vector<bool>(run.Rows().size(), true));
    RunUntilDoneOrInterrupted(run);

    bool stored = true;
    if (state) {
        if (const StoreStep finished = state->finish(kStoreFinishWait); !finished.ok()) {
            Complain("results not stored in '" + *options.stateFile + "': " + finished.detail);
            stored = false;
        }
    }
    if (!allRead || !stored || run.Summary().Error)
        return kUsageOrInputError;
    // Cached rows are fresh OK results; only the checked ones can make the run not OK.
    const auto& rows = run.Rows();
    const bool allOk = std::all_of(rows.begin(), rows.end(), [](const TLinkItem& item) {
        return LinkVerdict(item) == TLinkVerdict::Ok;
    });
    return allOk ? kAllOk : kSomeNotOk;
}

// Results that did not reach standard output, or log entries that did not reach the file, make
// the run a failure whatever the links said.
int ExitStatusAfterWriting(int status) {
    const auto outputFailure = cli::FinishOutput();
    if (outputFailure)
        Complain("cannot write to standard output: " + *outputFailure);
    const auto logFailure = cli::FinishCliLog();
    if (logFailure)
        Complain("cannot write to the log file: " + *logFailure);
    return outputFailure || logFailure ? kUsageOrInputError : status;
}

} // namespace

int main(int argc, char** argv) {
    cli::ReserveStandardStreams();
    const cli::TParsedCommandLine parsed = cli::ParseCommandLine(argc, argv);
    if (!parsed.options) {
        Complain(parsed.error);
        std::fputs("Try 'bvlc-check --help'.\n", stderr);
        return kUsageOrInputError;
    }
    if (parsed.options->help) {
        cli::WriteOutput(cli::UsageText());
        return ExitStatusAfterWriting(kAllOk);
    }
    try {
        if (parsed.options->command == cli::Command::CheckRules)
            return ExitStatusAfterWriting(cli::CheckRuleFiles(parsed.options->inputs));
        return ExitStatusAfterWriting(Check(*parsed.options));
    } catch (const std::exception& e) {
        Complain(e.what());
        return kUsageOrInputError;
    }
}
