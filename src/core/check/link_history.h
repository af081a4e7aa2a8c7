#pragma once

#include "core/check/verdict.h"

#include <chrono>
#include <optional>

namespace bvlc {

// Moments are whole seconds of UTC, as the results store keeps them.
using StoreTime = std::chrono::sys_seconds;

// What a row's past checks left behind; the results store keeps it beside the last result.
struct LinkHistory {
    std::optional<StoreTime> addedAt;
    std::optional<StoreTime> checkedAt;
    std::optional<StoreTime> lastOkAt;
    // The verdict the check before the last one gave; empty when the last check was the first.
    std::optional<LinkVerdict> previousVerdict;
    std::optional<StoreTime> verdictChangedAt;

    friend bool operator==(const LinkHistory&, const LinkHistory&) = default;
};

// How the last check moved a row's verdict.
enum class VerdictChange { None, NewlyDead, BackOnline, Changed };

} // namespace bvlc
