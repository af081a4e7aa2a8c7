#pragma once

#include "core/check/optional_time.h"

#include <cstdint>
#include <optional>

namespace bvlc {

// core/check/verdict/status_meaning.h names them; it builds on the row, which holds a history.
enum class StatusMeaning : std::uint8_t;

// What a row's past checks left behind; the results store keeps it beside the last result.
struct LinkHistory {
    OptionalTime addedAt;
    OptionalTime checkedAt;
    OptionalTime lastOkAt;
    // What the check before the last one printed ("connection refused", not only "server
    // error"); empty when the last check was the first.
    std::optional<StatusMeaning> previousVerdict;
    OptionalTime verdictChangedAt;

    friend bool operator==(const LinkHistory&, const LinkHistory&) = default;
};

// How the last check moved a row's verdict.
enum class VerdictChange { None, NewlyDead, BackOnline, Changed };

} // namespace bvlc
