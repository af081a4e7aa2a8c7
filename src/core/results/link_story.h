#pragma once

#include "core/check/link_item.h"
#include "core/results/stored_check.h"

#include <chrono>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace bvlc {

// Checks in a row that gave the same verdict words.
struct VerdictRun {
    StatusMeaning verdict = StatusMeaning::Unchecked;
    StoreTime since;       // its first check the store keeps
    StoreTime lastChecked; // its newest check
    std::int64_t checks = 0;
    // The first check of the run is kept; otherwise it began before the story the store keeps,
    // and `since` and `checks` are the least it can have been.
    bool startKnown = true;

    friend bool operator==(const VerdictRun&, const VerdictRun&) = default;
};

// A check whose verdict differs from the one before it, with what decided.
struct VerdictTurn {
    StoreTime at;
    StatusMeaning from = StatusMeaning::Unchecked;
    StatusMeaning to = StatusMeaning::Unchecked;
    std::int32_t status = 0;
    std::int32_t httpStatus = 0;
    std::string reason;
    std::string evidence;

    friend bool operator==(const VerdictTurn&, const VerdictTurn&) = default;
};

// One check on the strip of the last checks.
struct CheckMark {
    StoreTime at;
    StatusMeaning verdict = StatusMeaning::Unchecked;

    friend bool operator==(const CheckMark&, const CheckMark&) = default;
};

// A link's story as the window tells it: "OK since 12 Dec, checked 14 times; dead since 2 Jan,
// 10:14", the last checks, and each change of verdict with its evidence.
struct LinkStory {
    std::vector<VerdictRun> runs;   // oldest first; the last one is where the link stands
    std::vector<VerdictTurn> turns; // newest first
    std::vector<CheckMark> marks;   // the last checks, none left out between them, oldest first
    std::int64_t checks = 0;        // every check counted, those no longer kept as well
    // From the last check to `now`; zero when the clock stands before it.
    std::chrono::seconds sinceLastCheck{0};

    bool neverChecked() const { return runs.empty(); }
    friend bool operator==(const LinkStory&, const LinkStory&) = default;
};

// The story of `checks` (oldest first, as the store reads them) at `now`. A check that does not
// come after the one before it (its number not higher) is left out.
LinkStory linkStoryOf(std::span<const StoredCheck> checks, StoreTime now);

// `stored` with the row's own last check after it when the store has not got it yet (written a
// moment later, or a store that keeps nothing): the window tells the story of what it shows.
std::vector<StoredCheck> withRowsLastCheck(std::vector<StoredCheck> stored, const LinkItem& row);

} // namespace bvlc
