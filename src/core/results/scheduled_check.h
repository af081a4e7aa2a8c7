#pragma once

#include "core/check/link_history.h"
#include "core/check/link_item.h"
#include "core/results/list_schedule.h"

#include <chrono>
#include <cstddef>
#include <optional>
#include <vector>

namespace bvlc {

// A scheduled check that left rows unchecked (stopped, or the network went mid-run) would be due
// again at once; it waits this long before it starts again.
inline constexpr std::chrono::seconds ScheduleRetryGap = std::chrono::minutes(15);

// The rows a scheduled check asks about at `now`: every row Check would probe (no final status
// yet) and the final rows whose last check is at least `interval` old. Marked by list index.
std::vector<bool> scheduledRows(const std::vector<LinkItem>& rows, std::chrono::seconds interval,
                                StoreTime now);

// When the list next wants a scheduled check: its oldest check plus the interval; a row never
// checked wants one at once (at its adding, or the epoch). Nothing for an empty list or Off.
std::optional<StoreTime> listDueAt(const std::vector<LinkItem>& rows, ListSchedule schedule);

// What the scheduler knows of one list.
struct WatchedListState {
    std::optional<StoreTime> dueAt;         // listDueAt
    std::optional<StoreTime> lastStartedAt; // the last scheduled check of it in this run of the program
};

struct ScheduleTurn {
    std::optional<std::size_t> listToCheck; // start a scheduled check of this list now
    std::optional<StoreTime> wakeAt;        // ask again then (nothing: no list wants a check)
};

// Which list's scheduled check starts at `now`: the one due longest ago, never while a check
// runs (never two at once) nor while the computer is offline; those ask again when the run
// ends or the network is back, and until then only learn when the next list is due.
ScheduleTurn nextScheduledCheck(const std::vector<WatchedListState>& lists, StoreTime now, bool checkRunning,
                                bool online);

} // namespace bvlc
