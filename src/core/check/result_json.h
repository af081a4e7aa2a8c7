#pragma once

#include "core/check/link_item.h"

#include <string>

namespace bvlc {

// One row as one JSON object on one line, the form bvlc-check --json prints and the window
// exports: link, status, verdict, host_support, file_size, and error (the failure cause's key,
// only when there is one). Bytes of the link that are not UTF-8 are replaced and control
// characters escaped, so the line is always valid JSON.
std::string ResultJsonLine(const TLinkItem& item);

// The same with what a results store knows: checked_at (UTC, "2026-12-15T13:41:24Z", or null),
// previous_verdict (the verdict of the check before, or null), changed (the last check changed the
// verdict) and cached (the result was taken from the store, not asked now).
std::string StoredResultJsonLine(const TLinkItem& item, bool cached);

} // namespace bvlc
