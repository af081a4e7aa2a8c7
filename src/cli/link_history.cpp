#include "cli/link_history.h"

#include "cli/checked_output.h"
#include "cli/exit_status.h"
#include "core/check/run/check_record.h"
#include "core/results/link_story.h"
#include "core/results/results_store.h"
#include "core/text/printable_text.h"

#include <nlohmann/json.hpp>

#include <cstdio>
#include <filesystem>
#include <string>

namespace bvlc::cli {

namespace {

constexpr std::chrono::milliseconds StoreOpenWait{3000};

std::string words(StatusMeaning meaning) {
    return std::string(statusMeaningWords(meaning));
}

std::string checkedTimes(std::int64_t count) {
    return count == 1 ? "checked once" : "checked " + std::to_string(count) + " times";
}

// "OK since 2026-12-12T08:00:00Z, checked 14 times; dead since …": the run before and the run
// the link is in, as the window's pane says them.
std::string summaryOf(const LinkStory& story) {
    std::string text;
    const std::size_t first = story.runs.size() > 1 ? story.runs.size() - 2 : 0;
    for (std::size_t index = first; index < story.runs.size(); ++index) {
        const VerdictRun& run = story.runs[index];
        if (!text.empty())
            text += "; ";
        text += words(run.verdict) + " since " + storeTimeText(run.since) +
                (run.startKnown ? "" : " or earlier") + ", " + checkedTimes(run.checks);
    }
    return text + "; " + std::to_string(story.checks) + " checks in all";
}

// Another check's verdict words than the kept check before it.
bool changedFromBefore(const std::vector<StoredCheck>& checks, std::size_t index) {
    return index > 0 && checks[index].verdict != checks[index - 1].verdict;
}

std::string textLines(const std::string& link, const std::vector<StoredCheck>& checks,
                      const LinkStory& story) {
    // The evidence quotes pages, and a store may be damaged: no field may break a line or steer
    // the terminal, as the check lines' fields may not.
    std::string lines = escapeControlCharacters(link) + ": " + summaryOf(story) + "\n";
    for (std::size_t index = 0; index < checks.size(); ++index) {
        const StoredCheck& check = checks[index];
        lines += storeTimeText(check.checkedAt) + "\t" + std::to_string(check.number) + "\t" +
                 words(check.verdict) + "\t" + std::to_string(check.status) + "\t" +
                 (changedFromBefore(checks, index) ? "changed" : "-") + "\t" +
                 escapeControlCharacters(check.reason) + "\t" + escapeControlCharacters(check.evidence) +
                 "\n";
    }
    return lines;
}

std::string jsonLines(const std::string& link, const std::vector<StoredCheck>& checks) {
    std::string lines;
    for (std::size_t index = 0; index < checks.size(); ++index) {
        const StoredCheck& check = checks[index];
        nlohmann::ordered_json object;
        object["link"] = link;
        object["number"] = check.number;
        object["checked_at"] = storeTimeText(check.checkedAt);
        object["verdict"] = words(check.verdict);
        object["status"] = check.status;
        object["http_status"] = check.httpStatus;
        object["reason"] = check.reason;
        object["evidence"] = check.evidence;
        object["changed"] = changedFromBefore(checks, index);
        lines += object.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
    }
    return lines;
}

void complain(const std::string& message) {
    std::fprintf(stderr, "bvlc-check: %s\n", message.c_str());
}

} // namespace

int printLinkHistory(const CliOptions& options) {
    const std::string& file = *options.stateFile;
    std::error_code error;
    if (!std::filesystem::exists(file, error)) {
        complain("results store '" + file + "' does not exist");
        return UsageOrInputError;
    }
    // The store as the window and --state keep it (an older one upgraded); one that cannot be
    // written is read as it is on disk.
    ResultsStore::Opening opening = ResultsStore::open(file, StoreOpenWait);
    if (!opening.store && opening.step.fault == StoreFault::Unusable)
        opening = ResultsStore::openToRead(file);
    if (!opening.store) {
        complain("cannot read results store '" + file + "': " + opening.step.detail);
        return UsageOrInputError;
    }
    const ResultsStore::CheckReading reading = opening.store->readChecks(*options.historyLink);
    if (!reading.step.ok()) {
        complain("cannot read results store '" + file + "': " + reading.step.detail);
        return UsageOrInputError;
    }
    if (reading.checks.empty()) {
        complain("results store '" + file + "' keeps no check of " +
                 escapeControlCharacters(*options.historyLink));
        return SomeNotOk;
    }
    const LinkStory story = linkStoryOf(reading.checks, storeTimeNow());
    writeOutput(options.format == OutputFormat::Json
                    ? jsonLines(*options.historyLink, reading.checks)
                    : textLines(*options.historyLink, reading.checks, story));
    return AllOk;
}

} // namespace bvlc::cli
