#include "gui/app/window/page_intake.h"

#include <QMetaObject>

#include <utility>

namespace bvlc {

PageIntake::PageIntake(Delivery deliver, QObject* parent) : QObject(parent), m_deliver(std::move(deliver)) {}

PageIntake::~PageIntake() {
    m_worker.request_stop();
}

bool PageIntake::fetch(std::string url, PageFetchOptions options) {
    if (m_busy)
        return false;
    m_busy = true;
    // The thread before has delivered its page, so taking its place only joins it.
    m_worker = std::jthread(
        [this, url = std::move(url), options = std::move(options)](const std::stop_token& stop) mutable {
            options.request.stop = stop;
            FetchedPage page;
            std::optional<FolderListing> folder;
            if (pixeldrainListId(url))
                folder = listFolder(url, options.request);
            else
                page = fetchPage(url, options);
            if (stop.stop_requested())
                return;
            // Queued on this object: dropped when it is gone first.
            QMetaObject::invokeMethod(
                this,
                [this, url = std::move(url), page = std::move(page), folder = std::move(folder)]() mutable {
                    m_busy = false;
                    m_deliver(std::move(url), std::move(page), std::move(folder));
                },
                Qt::QueuedConnection);
        });
    return true;
}

} // namespace bvlc
