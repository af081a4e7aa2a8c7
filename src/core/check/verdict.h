#pragma once

#include <cstdint>

namespace bvlc {

// What a row's status means, as its status icon and hint show it. Unavailable: the file exists
// but cannot be downloaded freely (private, password, premium only); Blocked: a bot check
// answered, not the host; Suspect: a page that says the file is gone, on a host without rules.
enum class LinkVerdict : std::uint8_t {
    Ok,
    Dead,
    ServerError,
    TimedOut,
    Unchecked,
    UnknownStatus,
    TryLater,
    Unavailable,
    Blocked,
    Suspect,
};

} // namespace bvlc
