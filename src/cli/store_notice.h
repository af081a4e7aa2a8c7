#pragma once

#include "core/check/link_history.h"
#include "core/results/list_notice.h"

#include <filesystem>
#include <string>

namespace bvlc::cli {

// What a check begun at `startedAt` changed in the store `file`, where each row it checked
// carries its history moved on.
ListNews storedChanges(const std::string& listName, const std::filesystem::path& file, StoreTime startedAt);

// --notify: a desktop notice of the news, none when nothing changed; a notice that could not be
// sent is told on standard error.
void sendNoticeOf(const ListNews& news);

} // namespace bvlc::cli
