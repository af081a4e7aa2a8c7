#pragma once

#include "core/check/probe/folder_listing.h"
#include "core/check/probe/page_fetch.h"

#include <QObject>

#include <functional>
#include <optional>
#include <string>
#include <thread>

namespace bvlc {

// Fetches one web page at a time on a thread of its own, so that a slow site never holds the
// window's thread; the page comes back on the object's thread. A folder link (folder_listing.h)
// is listed instead of read. Going away stops a fetch at once.
class PageIntake : public QObject {
    Q_OBJECT
public:
    // The folder's listing for a folder link, the page otherwise.
    using Delivery =
        std::function<void(std::string url, FetchedPage page, std::optional<FolderListing> folder)>;

    explicit PageIntake(Delivery deliver, QObject* parent = nullptr);
    ~PageIntake() override;
    PageIntake(const PageIntake&) = delete;
    PageIntake& operator=(const PageIntake&) = delete;

    // False (and nothing starts) while a page is being fetched.
    bool fetch(std::string url, PageFetchOptions options);
    bool busy() const { return m_busy; }

private:
    Delivery m_deliver;
    bool m_busy = false; // the object's thread's own
    std::jthread m_worker;
};

} // namespace bvlc
