#include "cli/watched_run.h"

#include "cli/checked_output.h"
#include "cli/cli_observer.h"
#include "cli/cli_run.h"
#include "cli/exit_status.h"
#include "cli/store_notice.h"
#include "cli/stored_run.h"
#include "core/check/run/curl_probe_engine.h"
#include "core/check/verdict/link_verdict.h"
#include "core/platform/data_folder.h"
#include "core/report/report_words.h"
#include "core/results/list_catalogue_file.h"
#include "core/results/results_store_start.h"
#include "core/results/scheduled_check.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <numeric>

namespace bvlc::cli {

namespace {

// The window may hold a list's store for a moment while it writes.
constexpr std::chrono::milliseconds StoreOpenWait{3000};
constexpr std::chrono::milliseconds StoreFinishWait{10000};

void complain(const std::string& text) {
    std::fprintf(stderr, "bvlc-check: %s\n", text.c_str());
}

std::string quoted(const std::string& name) {
    return "\u2018" + name + "\u2019";
}

struct ListCheck {
    bool stored = true; // the results are in the list's store
    bool allOk = true;  // every row checked is OK
};

// The list's rows a scheduled check takes at `now`, the others kept as they are stored.
JoinedList dueRowsOf(std::vector<LinkItem> rows, std::chrono::seconds interval, StoreTime now) {
    JoinedList joined;
    const std::vector<bool> due = scheduledRows(rows, interval, now);
    joined.cached.resize(rows.size());
    std::transform(due.begin(), due.end(), joined.cached.begin(), [](bool chosen) { return !chosen; });
    joined.positions.resize(rows.size());
    std::iota(joined.positions.begin(), joined.positions.end(), std::int64_t{0});
    joined.rows = std::move(rows);
    return joined;
}

ListCheck checkList(const CliOptions& options, const WatchedList& list, const std::filesystem::path& file,
                    const ProbeServices& services, DesktopNotices& notices) {
    const StoreTime now = storeTimeNow();
    StoreStart start = startResultsStore(file, {}, StoreOpenWait);
    if (!start.writable()) {
        complain(
            "list " + quoted(list.name) + ": its results store '" + file.string() +
            "' cannot be used now: " + (start.detail.empty() ? "in use by another process" : start.detail));
        return {false, true};
    }
    if (start.outcome == StoreStartOutcome::SetAside)
        complain("list " + quoted(list.name) + ": its results store could not be used (" + start.detail +
                 "); moved aside as '" + start.setAsidePath.string() + "'");
    const std::size_t total = start.rows.size();
    StoredRun state(file, dueRowsOf(std::move(start.rows), *listScheduleInterval(list.schedule), now));
    std::vector<LinkItem> due = state.takeRowsToProbe();
    if (due.empty()) {
        std::fprintf(stderr, "%s: nothing due (%zu links)\n", quoted(list.name).c_str(), total);
        return {};
    }
    const OutputStyle style{options.format, options.showSource, false};
    CliObserver observer(style, isatty(STDERR_FILENO) == 1, state, options.changedOnly);
    CheckRun run(std::move(due), checkOptionsFor(options), observer, services);
    run.probeOnly(std::vector<bool>(run.rows().size(), true));
    runUntilDoneOrInterrupted(run);
    ListCheck outcome;
    if (const StoreStep finished = state.finish(StoreFinishWait); !finished.ok()) {
        complain("list " + quoted(list.name) + ": results not stored: " + finished.detail);
        outcome.stored = false;
    }
    ReportFacts facts;
    facts.programVersion = programVersionText();
    facts.checkedAt = now;
    facts.storedList = true;
    writeOutput(observer.takeDocument(facts));
    const std::vector<LinkItem>& checked = run.rows();
    outcome.allOk = std::all_of(checked.begin(), checked.end(),
                                [](const LinkItem& row) { return linkVerdict(row) == LinkVerdict::Ok; });
    const StoredNews news = storedChanges(list.name, file, now);
    std::fprintf(stderr, "%s: %zu of %zu links checked, %zu newly dead, %zu back online\n",
                 quoted(list.name).c_str(), checked.size(), total, news.counts.newlyDead,
                 news.counts.backOnline);
    if (options.notify)
        sendNoticeOf(notices, news, options.noticeWait > std::chrono::milliseconds::zero());
    return outcome;
}

} // namespace

int checkWatchedLists(const CliOptions& options) {
    const std::string dataFolder = appDataPathIn(getAppDataFolder());
    if (dataFolder.empty()) {
        complain("--watched: no data folder is known (neither XDG_DATA_HOME nor HOME is set)");
        return UsageOrInputError;
    }
    const ListCatalogueLoad load = loadListCatalogue(dataFolder);
    if (!load.detail.empty())
        complain(load.detail);
    NetworkSettings network = networkSettingsFromEnvironment();
    network.proxy = cli::proxyChoice(options);
    if (options.noPrivate)
        network.privateAddresses = PrivateAddressRule::RefuseAll;
    // One engine for every list: its connections and TLS sessions serve them all.
    const ProbeServices services = defaultProbeServices(std::make_shared<CurlProbeEngine>(network));
    bool allStored = true;
    bool allOk = true;
    std::size_t watched = 0;
    DesktopNotices notices;
    for (const WatchedList& list : load.catalogue.lists()) {
        if (list.schedule == ListSchedule::Off)
            continue;
        ++watched;
        const std::filesystem::path file = listStorePath(dataFolder, list);
        if (!std::filesystem::exists(file))
            continue; // a list never filled
        const ListCheck checked = checkList(options, list, file, services, notices);
        allStored = allStored && checked.stored;
        allOk = allOk && checked.allOk;
        if (wasInterrupted())
            break;
    }
    if (watched == 0)
        std::fprintf(stderr, "No list has a schedule: nothing to check.\n");
    // The results are stored and printed already; only a notice's Open is waited for.
    notices.waitForChoices(options.noticeWait, wasInterrupted);
    if (!allStored)
        return UsageOrInputError;
    return allOk ? AllOk : SomeNotOk;
}

} // namespace bvlc::cli
