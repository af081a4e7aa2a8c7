#include "cli/store_notice.h"

#include "cli/desktop_notice.h"
#include "core/check/run/check_record.h"
#include "core/results/store_rows_added.h"

#include <cstdio>

namespace bvlc::cli {

namespace {

// The run has just let go of the store; another may hold it for a moment.
constexpr std::chrono::milliseconds StoreReadWait{3000};

} // namespace

ListNews storedChanges(const std::string& listName, const std::filesystem::path& file, StoreTime startedAt) {
    ListNews news{listName};
    for (const StoredRow& stored : readStoreRows(file, StoreReadWait).rows) {
        const LinkItem& row = stored.item;
        if (!row.history.checkedAt || *row.history.checkedAt < startedAt)
            continue;
        const VerdictChange change = lastVerdictChange(row);
        news.newlyDead += change == VerdictChange::NewlyDead ? 1 : 0;
        news.backOnline += change == VerdictChange::BackOnline ? 1 : 0;
    }
    return news;
}

void sendNoticeOf(const ListNews& news) {
    const std::optional<DesktopNotice> notice = listNotice(news);
    if (!notice)
        return;
    if (const std::optional<std::string> why = sendDesktopNotice(*notice))
        std::fprintf(stderr, "bvlc-check: no desktop notice: %s\n", why->c_str());
}

} // namespace bvlc::cli
