#include "core/results/link_story.h"

#include "core/results/store_columns.h"

#include <algorithm>

namespace bvlc {

namespace {

// The checks in order, without those that would go back in the count.
std::vector<const StoredCheck*> inOrder(std::span<const StoredCheck> checks) {
    std::vector<const StoredCheck*> kept;
    kept.reserve(checks.size());
    for (const StoredCheck& check : checks) {
        if (kept.empty() || check.number > kept.back()->number)
            kept.push_back(&check);
    }
    return kept;
}

// The store keeps every start of a run younger than its oldest record, so a change of words
// between two kept checks is a change of verdict, whatever was left out between them.
bool beginsRun(const std::vector<const StoredCheck*>& checks, std::size_t index) {
    return index == 0 || checks[index]->verdict != checks[index - 1]->verdict;
}

void addRuns(const std::vector<const StoredCheck*>& checks, LinkStory& story) {
    const StoredCheck* first = nullptr;
    for (std::size_t index = 0; index < checks.size(); ++index) {
        const StoredCheck& check = *checks[index];
        if (beginsRun(checks, index)) {
            if (!story.runs.empty()) {
                // Checks of the run before that are no longer kept still count towards it.
                VerdictRun& before = story.runs.back();
                before.checks = check.number - first->number;
                story.turns.push_back({check.checkedAt, before.verdict, check.verdict, check.status,
                                       check.httpStatus, check.reason, check.evidence});
            }
            first = &check;
            // Only the oldest check kept can stand for a run that began before it.
            story.runs.push_back({check.verdict, check.checkedAt, check.checkedAt, 0,
                                  index > 0 || check.runStart || check.number == 1});
        }
        VerdictRun& run = story.runs.back();
        run.lastChecked = check.checkedAt;
        run.checks = check.number - first->number + 1;
    }
    std::reverse(story.turns.begin(), story.turns.end());
}

void addMarks(const std::vector<const StoredCheck*>& checks, LinkStory& story) {
    std::size_t begin = checks.size();
    while (begin > 0 && (begin == checks.size() || checks[begin - 1]->number + 1 == checks[begin]->number))
        --begin;
    for (std::size_t index = begin; index < checks.size(); ++index)
        story.marks.push_back({checks[index]->checkedAt, checks[index]->verdict});
}

} // namespace

LinkStory linkStoryOf(std::span<const StoredCheck> checks, StoreTime now) {
    LinkStory story;
    const std::vector<const StoredCheck*> ordered = inOrder(checks);
    if (ordered.empty())
        return story;
    addRuns(ordered, story);
    addMarks(ordered, story);
    story.checks = ordered.back()->number;
    story.sinceLastCheck = std::max(now - ordered.back()->checkedAt, std::chrono::seconds(0));
    return story;
}

std::vector<StoredCheck> withRowsLastCheck(std::vector<StoredCheck> stored, const LinkItem& row) {
    const auto& checkedAt = row.history.checkedAt;
    if (!checkedAt || (!stored.empty() && stored.back().checkedAt >= *checkedAt))
        return stored;
    StoredCheck check;
    check.checkedAt = *checkedAt;
    check.number = stored.empty() ? 1 : stored.back().number + 1;
    check.verdict = statusMeaningFromWords(storedVerdictWords(row)).value_or(StatusMeaning::UnknownStatus);
    check.status = row.result;
    check.httpStatus = row.httpStatus;
    check.reason = row.reason;
    check.evidence = row.evidence;
    check.runStart = stored.empty() || stored.back().verdict != check.verdict;
    stored.push_back(std::move(check));
    return stored;
}

} // namespace bvlc
