#pragma once

#include "core/check/link_item.h"
#include "core/check/probe/page_fetch.h"
#include "core/intake/host_support.h"
#include "core/intake/intake_counts.h"
#include "core/intake/link_index.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace bvlc {

// The links a page offers for the list.
struct PageGrab {
    std::string page;                   // the address as given: the rows' source
    std::vector<std::string> links;     // in page order
    std::size_t leftOut = 0;            // links on hosts without rules, when only those with rules are kept
    std::optional<std::string> failure; // why the page gave no links (fetchPage's reason)
};

// Fetches the page (one level: its own links are never followed) and keeps its links on hosts
// with rules (the classifier's "supported"), or every link with keepEveryLink.
PageGrab grabPageLinks(std::string_view page, const PageFetchOptions& options, const HostClassifier& classify,
                       bool keepEveryLink);

// The same on a page already read, for tests and callers that fetch on their own.
PageGrab pageGrabOf(std::string_view page, const FetchedPage& fetched, const HostClassifier& classify,
                    bool keepEveryLink);

// Appends the grabbed links as rows whose source is the page, skipping those the list holds.
IntakeCounts addPageLinks(std::vector<LinkItem>& list, LinkIndex& index, const PageGrab& grab,
                          const HostClassifier& classify);

} // namespace bvlc
