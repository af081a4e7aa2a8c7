#pragma once

#include "core/check/link_history.h"

#include <optional>
#include <string>

namespace bvlc {

// What a report says about the check besides its rows.
struct ReportFacts {
    std::string programVersion;         // "1.0.1"
    std::string rulesVersion;           // the hoster rules' version; empty when there is none to name
    std::optional<StoreTime> checkedAt; // when the check ran (UTC)
    bool storedList = false; // the rows carry a results store's history: show what the check changed
};

} // namespace bvlc
