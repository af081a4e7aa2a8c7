#include "gui/app/list/results_keeper.h"

#include "core/log/log.h"
#include "gui/app/list/link_list_model.h"

#include <algorithm>
#include <unordered_set>

namespace bvlc {

namespace {

// Reading at start must not hold the window up: a store held longer is tried again later.
constexpr std::chrono::milliseconds StartLockWait{100};
// Edits come in bursts (a paste, Undo pressed twice); one write follows the burst.
constexpr int EditSettleMilliseconds = 300;
constexpr int RetryOpenMilliseconds = 3000;
// A save waits this long for the store, so that another process's lock holds the window up only
// briefly; what is not written stays queued and the writer keeps trying.
constexpr std::chrono::milliseconds SaveWait{2000};
constexpr std::chrono::milliseconds LongestSaveWait{60000};

} // namespace

ResultsKeeper::ResultsKeeper(LinkListModel& links, std::function<bool()> busy, QObject* parent)
    : QObject(parent), m_links(links), m_busy(std::move(busy)) {
    setObjectName(QStringLiteral("resultsKeeper"));
    m_editTimer.setSingleShot(true);
    m_editTimer.setInterval(EditSettleMilliseconds);
    m_editTimer.setObjectName(QStringLiteral("resultsEditTimer"));
    m_editTimer.setParent(this);
    m_retryTimer.setInterval(RetryOpenMilliseconds);
    m_retryTimer.setObjectName(QStringLiteral("resultsRetryTimer"));
    m_retryTimer.setParent(this);
    connect(&m_editTimer, &QTimer::timeout, this, &ResultsKeeper::writeWholeList);
    connect(&m_retryTimer, &QTimer::timeout, this, &ResultsKeeper::retryOpening);
    connect(&m_links, &QAbstractItemModel::rowsInserted, this, &ResultsKeeper::onListEdited);
    connect(&m_links, &QAbstractItemModel::rowsRemoved, this, &ResultsKeeper::onListEdited);
    connect(&m_links, &QAbstractItemModel::modelReset, this, &ResultsKeeper::onListEdited);
}

ResultsKeeper::~ResultsKeeper() = default;

StoreStart ResultsKeeper::open(const std::filesystem::path& file, const std::filesystem::path& keptList) {
    m_writer.reset();
    m_retryTimer.stop();
    m_editTimer.stop();
    m_file = file;
    StoreStart start = startResultsStore(file, keptList, StartLockWait);
    if (start.writable() ||
        (start.outcome == StoreStartOutcome::Unusable && !std::filesystem::exists(file))) {
        showRows(std::move(start.rows));
        startWriting();
    } else {
        // Unread, the store must not be written over: the list waits for it. A store that can only
        // be read shows its rows meanwhile.
        showRows(start.outcome == StoreStartOutcome::ReadOnly ? std::move(start.rows)
                                                              : std::vector<LinkItem>{});
        m_retryTimer.start();
    }
    return start;
}

void ResultsKeeper::startWriting() {
    // Runs on the writer's thread: only posts the news to the window's.
    auto report = [this](const StoreStep& step) {
        const QString detail = QString::fromStdString(step.detail);
        const bool failed = !step.ok();
        QMetaObject::invokeMethod(
            this,
            [this, detail, failed] {
                if (failed)
                    emit writeFailed(detail);
                else
                    emit writeRecovered();
            },
            Qt::QueuedConnection);
    };
    m_writer = std::make_unique<ResultsWriter>(m_file, ResultsWriterTimings{}, report);
}

void ResultsKeeper::showRows(std::vector<LinkItem> rows) {
    if (rows.empty() && m_links.isEmpty())
        return;
    m_replacing = true;
    m_links.replaceAllRows(std::move(rows));
    m_replacing = false;
}

void ResultsKeeper::keepRow(int row) {
    if (!m_writer || row < 0 || row >= m_links.rowCount())
        return;
    m_writer->storeRow(row, m_links.rows()[static_cast<std::size_t>(row)]);
}

void ResultsKeeper::onListEdited() {
    if (!m_replacing && m_writer)
        m_editTimer.start();
}

void ResultsKeeper::writeWholeList() {
    if (m_writer)
        m_writer->replaceAll(m_links.rows());
}

StoreStep ResultsKeeper::flush(std::chrono::milliseconds wait) {
    if (!m_writer)
        return {};
    if (m_editTimer.isActive()) {
        m_editTimer.stop();
        writeWholeList();
    }
    return m_writer->flush(wait);
}

ListSaveResult ResultsKeeper::saveList(const std::vector<LinkItem>& rows) {
    if (m_file.empty())
        return {};
    if (!m_writer)
        return {"the results store could not be read yet, so nothing is written to it"};
    // An edit not yet handed over goes now; results went as they came.
    if (m_editTimer.isActive()) {
        m_editTimer.stop();
        m_writer->replaceAll(rows);
    }
    // A long list on a slow disk can take longer than one wait; a write still under way is no
    // failure, so the save waits on (a locked or full store ends the wait at once with its fault).
    StoreStep step = m_writer->flush(SaveWait);
    for (auto waited = SaveWait; !step.ok() && waited < LongestSaveWait && m_writer->isStillWriting();
         waited += SaveWait)
        step = m_writer->flush(SaveWait);
    if (step.ok())
        return {};
    return {step.detail};
}

// The stored rows come first, then whatever the user added meanwhile.
void ResultsKeeper::retryOpening() {
    if (m_busy && m_busy())
        return;
    StoreStart start = startResultsStore(m_file, {}, StartLockWait);
    if (!start.writable())
        return;
    m_retryTimer.stop();
    std::vector<LinkItem> rows = std::move(start.rows);
    std::unordered_set<std::string> stored;
    for (const LinkItem& item : rows)
        stored.insert(item.link);
    const bool added = std::any_of(m_links.rows().begin(), m_links.rows().end(),
                                   [&](const LinkItem& item) { return !stored.contains(item.link); });
    for (const LinkItem& item : m_links.rows()) {
        if (!stored.contains(item.link))
            rows.push_back(item);
    }
    showRows(std::move(rows));
    startWriting();
    if (added)
        writeWholeList();
    logInfo("Results store " + m_file.string() + " is free again and has been read");
    emit storeOpened();
}

} // namespace bvlc
