#pragma once

#include "core/check/link_history.h"

#include <cstdint>
#include <string>

namespace bvlc {

// How long ago a row was checked, in the coarse steps the Checked column shows.
struct CheckedAge {
    enum class Unit { JustNow, Minutes, Hours, Days };
    Unit unit = Unit::JustNow;
    std::int64_t count = 0;

    friend bool operator==(const CheckedAge&, const CheckedAge&) = default;
};

// Under a minute (or a moment still to come, from a clock set back) is "just now".
CheckedAge checkedAgeOf(StoreTime checked, StoreTime now);

// "just now", "1 min ago", "3 h ago", "1 day ago", "12 days ago".
std::string checkedAgeText(const CheckedAge& age);

} // namespace bvlc
