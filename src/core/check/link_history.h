#pragma once

#include <chrono>
#include <optional>

namespace bvlc {

// core/check/verdict/status_meaning.h names them; it builds on the row, which holds a history.
enum class StatusMeaning;

// Moments are whole seconds of UTC, as the results store keeps them.
using StoreTime = std::chrono::sys_seconds;

// What a row's past checks left behind; the results store keeps it beside the last result.
struct LinkHistory {
    std::optional<StoreTime> addedAt;
    std::optional<StoreTime> checkedAt;
    std::optional<StoreTime> lastOkAt;
    // What the check before the last one printed ("connection refused", not only "server
    // error"); empty when the last check was the first.
    std::optional<StatusMeaning> previousVerdict;
    std::optional<StoreTime> verdictChangedAt;

    friend bool operator==(const LinkHistory&, const LinkHistory&) = default;
};

// How the last check moved a row's verdict.
enum class VerdictChange { None, NewlyDead, BackOnline, Changed };

} // namespace bvlc
