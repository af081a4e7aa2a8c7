#pragma once

#include "core/check/link_history.h"
#include "core/check/link_item.h"

#include <chrono>
#include <string>

namespace bvlc {

// `checked` (a probe's new values on the row's old history) with the history moved on to a check
// at `now`; `before` is the row as it stood before the probe.
TLinkItem RecordCheck(const TLinkItem& before, TLinkItem checked, StoreTime now);

// None unless the last check gave another verdict than the one before it.
VerdictChange LastVerdictChange(const TLinkItem& item);

// A row's verdict changed in the last check (whatever the direction).
inline bool ChangedInLastCheck(const TLinkItem& item) {
    return LastVerdictChange(item) != VerdictChange::None;
}

// An OK row whose last OK check is younger than `maxAge` at `now`: its stored result still holds.
bool IsFreshOk(const TLinkItem& item, std::chrono::seconds maxAge, StoreTime now);

StoreTime StoreTimeNow();

// "2026-12-15T13:41:24Z".
std::string StoreTimeText(StoreTime time);

} // namespace bvlc
