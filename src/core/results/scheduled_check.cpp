#include "core/results/scheduled_check.h"

#include "core/check/verdict/link_verdict.h"

#include <algorithm>

namespace bvlc {

namespace {

std::optional<StoreTime> rowDueAt(const LinkItem& row, std::chrono::seconds interval) {
    if (row.history.checkedAt)
        return *row.history.checkedAt + interval;
    return row.history.addedAt.valueOr(StoreTime{});
}

// A list is not started again sooner than the retry gap after its last scheduled start.
StoreTime effectiveDueAt(const WatchedListState& list) {
    if (list.lastStartedAt)
        return std::max(*list.dueAt, *list.lastStartedAt + ScheduleRetryGap);
    return *list.dueAt;
}

} // namespace

std::vector<bool> scheduledRows(const std::vector<LinkItem>& rows, std::chrono::seconds interval,
                                StoreTime now) {
    std::vector<bool> chosen(rows.size());
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const LinkItem& row = rows[i];
        chosen[i] =
            !hasFinalStatus(row) || !row.history.checkedAt || *row.history.checkedAt + interval <= now;
    }
    return chosen;
}

std::optional<StoreTime> listDueAt(const std::vector<LinkItem>& rows, ListSchedule schedule) {
    const std::optional<std::chrono::seconds> interval = listScheduleInterval(schedule);
    if (!interval)
        return std::nullopt;
    std::optional<StoreTime> due;
    for (const LinkItem& row : rows) {
        const std::optional<StoreTime> rowDue = rowDueAt(row, *interval);
        if (!due || *rowDue < *due)
            due = rowDue;
    }
    return due;
}

ScheduleTurn nextScheduledCheck(const std::vector<WatchedListState>& lists, StoreTime now, bool checkRunning,
                                bool online) {
    ScheduleTurn turn;
    std::optional<StoreTime> earliest;
    for (std::size_t i = 0; i < lists.size(); ++i) {
        if (!lists[i].dueAt)
            continue;
        const StoreTime due = effectiveDueAt(lists[i]);
        if (!earliest || due < *earliest) {
            earliest = due;
            turn.listToCheck = i;
        }
    }
    turn.wakeAt = earliest;
    if (!earliest || *earliest > now || checkRunning || !online)
        turn.listToCheck.reset();
    return turn;
}

} // namespace bvlc
