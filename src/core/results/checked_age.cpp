/*
 * Turns the time since a check into a unit and a whole number, and that pair into English text.
 * The limits are tested from smallest to largest, so each branch can rely on the age having
 * reached the one before.
 */
#include "core/results/checked_age.h"

namespace bvlc {

CheckedAge checkedAgeOf(StoreTime checked, StoreTime now) {
    using namespace std::chrono;
    const auto age = now - checked;
    if (age < minutes(1))
        return {CheckedAge::Unit::JustNow, 0};
    if (age < hours(1))
        return {CheckedAge::Unit::Minutes, duration_cast<minutes>(age).count()};
    if (age < hours(24))
        return {CheckedAge::Unit::Hours, duration_cast<hours>(age).count()};
    // Whole hours divided by 24 round down: 47 hours 59 minutes give 47, and so 1 day.
    return {CheckedAge::Unit::Days, duration_cast<hours>(age).count() / 24};
}

std::string checkedAgeText(const CheckedAge& age) {
    const std::string count = std::to_string(age.count);
    switch (age.unit) {
    case CheckedAge::Unit::JustNow:
        break;
    case CheckedAge::Unit::Minutes:
        return count + " min ago";
    case CheckedAge::Unit::Hours:
        return count + " h ago";
    case CheckedAge::Unit::Days:
        return count + (age.count == 1 ? " day ago" : " days ago");
    }
    return "just now";
}

} // namespace bvlc
