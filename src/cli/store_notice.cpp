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

StoredNews storedChanges(const std::string& listName, const std::filesystem::path& file,
                         StoreTime startedAt) {
    StoredNews news{{listName}, {}, {}};
    for (const StoredRow& stored : readStoreRows(file, StoreReadWait).rows) {
        const LinkItem& row = stored.item;
        if (!row.history.checkedAt || *row.history.checkedAt < startedAt)
            continue;
        const VerdictChange change = lastVerdictChange(row);
        if (change == VerdictChange::NewlyDead)
            news.newlyDead.push_back(row.link);
        else if (change == VerdictChange::BackOnline)
            news.backOnline.push_back(row.link);
    }
    news.counts.newlyDead = news.newlyDead.size();
    news.counts.backOnline = news.backOnline.size();
    return news;
}

void sendNoticeOf(DesktopNotices& notices, const StoredNews& news, bool offerOpen) {
    const std::optional<DesktopNotice> notice = listNotice(news.counts);
    if (!notice)
        return;
    std::optional<NoticeAction> open;
    if (offerOpen)
        open = NoticeAction{news.counts.listName, news.newlyDead.empty() ? news.backOnline : news.newlyDead};
    if (const std::optional<std::string> why = notices.send(*notice, std::move(open)))
        std::fprintf(stderr, "bvlc-check: no desktop notice: %s\n", why->c_str());
}

} // namespace bvlc::cli
