#include "gui/app/list/list_scheduler.h"

#include "core/check/run/check_record.h"
#include "core/log/log.h"
#include "core/results/scheduled_check.h"
#include "gui/app/list/check_controller.h"
#include "gui/app/list/link_list_model.h"
#include "gui/app/list/link_session.h"
#include "gui/app/list/results_keeper.h"
#include "gui/app/list/watched_lists.h"

namespace bvlc {

namespace {

// Schedules count in hours; asking once a minute starts a check at most a minute late.
constexpr int AskEveryMilliseconds = 60 * 1000;
constexpr std::chrono::milliseconds FinalWriteWait{5000};

} // namespace

ListScheduler::ListScheduler(WatchedLists& lists, Window window, QObject* parent)
    : QObject(parent), m_lists(lists), m_window(std::move(window)), m_clock(storeTimeNow) {
    setObjectName(QStringLiteral("listScheduler"));
    m_timer.setObjectName(QStringLiteral("scheduleTimer"));
    m_timer.setParent(this);
    m_timer.setInterval(AskEveryMilliseconds);
    connect(&m_timer, &QTimer::timeout, this, &ListScheduler::checkDueLists);
    m_timer.start();
}

ListScheduler::~ListScheduler() {
    stop();
}

void ListScheduler::checkDueLists() {
    const StoreTime now = m_clock();
    m_lastStarted.resize(m_lists.count());
    std::vector<WatchedListState> states(m_lists.count());
    for (std::size_t i = 0; i < states.size(); ++i) {
        states[i].lastStartedAt = m_lastStarted[i];
        states[i].dueAt = i == m_lists.shown() && m_window.shownRows != nullptr
                              ? listDueAt(m_window.shownRows->rows(), m_lists.at(i).schedule)
                              : m_lists.dueAt(i);
    }
    const bool busy = m_running.has_value() || (m_window.isChecking && m_window.isChecking());
    const bool online = !m_window.isOnline || m_window.isOnline();
    const ScheduleTurn turn = nextScheduledCheck(states, now, busy, online);
    if (!turn.listToCheck)
        return;
    const std::size_t list = *turn.listToCheck;
    const auto interval = listScheduleInterval(m_lists.at(list).schedule);
    m_lastStarted[list] = now;
    m_startedAt = now;
    logInfo("Scheduled check of the list '" + m_lists.at(list).name + "'");
    if (list == m_lists.shown() && m_window.shownRows != nullptr) {
        // Set first: a run whose answers all come at once ends before checkShown returns.
        m_chosen = scheduledRows(m_window.shownRows->rows(), *interval, now);
        m_running = list;
        m_runningShown = true;
        if (!m_window.checkShown || !m_window.checkShown(m_chosen)) {
            m_running.reset();
            m_runningShown = false;
        }
        return;
    }
    startUnseen(list);
}

void ListScheduler::startUnseen(std::size_t list) {
    auto* session = new LinkSession(this);
    session->setObjectName(QStringLiteral("scheduledSession"));
    session->links().setClock(m_clock);
    session->keeper().open(m_lists.storePath(list), {});
    if (!session->keeper().isKeeping()) { // held by another program: asked again after the gap
        delete session;
        return;
    }
    if (m_probeServices)
        session->checker().setProbeServices(m_probeServices);
    const auto interval = listScheduleInterval(m_lists.at(list).schedule);
    std::vector<bool> chosen = scheduledRows(session->links().rows(), *interval, m_clock());
    connect(&session->checker(), &CheckController::runEnded, this, &ListScheduler::onUnseenEnded,
            Qt::QueuedConnection);
    if (!session->checker().start(checkOptionsFromSettings(), chosen)) {
        delete session;
        return;
    }
    m_unseen = session;
    m_running = list;
    m_runningShown = false;
    m_chosen = std::move(chosen);
}

bool ListScheduler::isCheckingUnseen(std::size_t list) const {
    return m_unseen != nullptr && m_running == list;
}

void ListScheduler::stopUnseen(std::size_t list) {
    if (!isCheckingUnseen(list))
        return;
    LinkSession* session = std::exchange(m_unseen, nullptr);
    session->endChecking();
    session->keeper().flush(FinalWriteWait);
    m_lists.reread(list);
    m_running.reset();
    session->deleteLater();
}

void ListScheduler::onUnseenEnded() {
    if (m_unseen == nullptr || !m_running)
        return;
    LinkSession* session = std::exchange(m_unseen, nullptr);
    const StoreStep step = session->keeper().flush(FinalWriteWait);
    if (!step.ok())
        logWarning("Results of the scheduled check not all stored: " + step.detail);
    const std::size_t list = *m_running;
    m_lists.reread(list);
    finish(session->links().rows(), m_chosen);
    session->endChecking();
    session->deleteLater();
    checkDueLists();
}

void ListScheduler::onWindowCheckEnded() {
    if (!m_running || !m_runningShown)
        return;
    finish(m_window.shownRows->rows(), m_chosen);
    checkDueLists();
}

void ListScheduler::finish(const std::vector<LinkItem>& rows, const std::vector<bool>& chosen) {
    ScheduledCheckNews news;
    news.list = *m_running;
    m_running.reset();
    m_runningShown = false;
    for (std::size_t i = 0; i < rows.size() && i < chosen.size(); ++i) {
        const LinkItem& row = rows[i];
        if (!chosen[i] || !row.history.checkedAt || *row.history.checkedAt < m_startedAt)
            continue; // not reached by this check
        const VerdictChange change = lastVerdictChange(row);
        if (change == VerdictChange::NewlyDead)
            news.newlyDead.push_back(row.link);
        else if (change == VerdictChange::BackOnline)
            news.backOnline.push_back(row.link);
    }
    emit scheduledCheckEnded(news);
}

void ListScheduler::onListRemoved(std::size_t list) {
    if (list < m_lastStarted.size())
        m_lastStarted.erase(m_lastStarted.begin() + static_cast<std::ptrdiff_t>(list));
    if (m_running && *m_running > list)
        --*m_running;
}

void ListScheduler::stop() {
    m_timer.stop();
    if (m_running && m_unseen != nullptr)
        stopUnseen(*m_running);
    m_running.reset();
}

} // namespace bvlc
