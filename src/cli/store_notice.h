#pragma once

#include "cli/desktop_notice.h"
#include "core/check/link_history.h"
#include "core/results/list_notice.h"

#include <filesystem>
#include <string>
#include <vector>

namespace bvlc::cli {

// What a check changed in a list, with the links it names.
struct StoredNews {
    ListNews counts;
    std::vector<std::string> newlyDead;
    std::vector<std::string> backOnline;
};

// What a check begun at `startedAt` changed in the store `file`, where each row it checked
// carries its history moved on.
StoredNews storedChanges(const std::string& listName, const std::filesystem::path& file, StoreTime startedAt);

// --notify: a desktop notice of the news, none when nothing changed; a notice that could not be
// sent is told on standard error. With `offerOpen` its Open shows the list with the links that
// died (or, when none did, came back) selected.
void sendNoticeOf(DesktopNotices& notices, const StoredNews& news, bool offerOpen);

} // namespace bvlc::cli
