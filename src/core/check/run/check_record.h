#pragma once

#include "core/check/link_history.h"
#include "core/check/link_item.h"
#include "core/check/verdict/status_meaning.h"

#include <chrono>
#include <string>
#include <utility>

namespace bvlc {

// What a check's record needs of the row as it stood before the probe.
struct RowBeforeCheck {
    LinkHistory history;
    StatusMeaning status = StatusMeaning::Unchecked;
};
RowBeforeCheck rowBeforeCheck(const LinkItem& row);

// `checked` (a probe's new values on the row's old history) with the history moved on to a check
// at `now`; `before` is the row as it stood before the probe.
LinkItem recordCheck(const RowBeforeCheck& before, LinkItem checked, StoreTime now);
inline LinkItem recordCheck(const LinkItem& before, LinkItem checked, StoreTime now) {
    return recordCheck(rowBeforeCheck(before), std::move(checked), now);
}

// None unless the last check printed another status word than the one before it.
VerdictChange lastVerdictChange(const LinkItem& item);

// A row's verdict changed in the last check (whatever the direction).
inline bool changedInLastCheck(const LinkItem& item) {
    return lastVerdictChange(item) != VerdictChange::None;
}

// An OK row whose last OK check is younger than `maxAge` at `now`: its stored result still holds.
bool isFreshOk(const LinkItem& item, std::chrono::seconds maxAge, StoreTime now);

StoreTime storeTimeNow();

// "2026-12-15T13:41:24Z".
std::string storeTimeText(StoreTime time);

} // namespace bvlc
