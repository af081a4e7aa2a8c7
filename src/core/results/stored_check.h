#pragma once

#include "core/check/link_history.h"
#include "core/check/verdict/status_meaning.h"

#include <cstdint>
#include <string>

namespace bvlc {

// How many checks of one link the results store keeps, and how many starts of a run of one
// verdict it keeps beyond those: a link checked every six hours keeps its last twelve days in
// full and its verdict changes for much longer.
inline constexpr int ChecksKeptPerLink = 50;
inline constexpr int RunStartsKept = 50;

// One check of a link as the results store keeps it.
struct StoredCheck {
    StoreTime checkedAt;
    std::int64_t number = 0; // the link's checks counted from 1; gaps are checks no longer kept
    StatusMeaning verdict = StatusMeaning::Unchecked;
    std::int32_t status = 0;     // as the row's status column
    std::int32_t httpStatus = 0; // the status the server answered, 0 when none
    std::string reason;
    std::string evidence;
    bool runStart = false; // its verdict differs from the check before (or none was kept before)

    friend bool operator==(const StoredCheck&, const StoredCheck&) = default;
};

} // namespace bvlc
