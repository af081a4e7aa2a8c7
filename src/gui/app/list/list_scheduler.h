#pragma once

#include "core/check/link_history.h"
#include "core/check/link_item.h"
#include "core/check/run/probe_services.h"

#include <QMetaType>
#include <QObject>
#include <QTimer>

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace bvlc {

class LinkListModel;
class LinkSession;
class WatchedLists;

// What a scheduled check of one list found: the rows whose verdict it moved.
struct ScheduledCheckNews {
    std::size_t list = 0;
    std::vector<std::string> newlyDead; // their links
    std::vector<std::string> backOnline;
};

// Checks the lists that have a schedule while the program runs, one at a time and only while
// online. The shown list is checked by the window's own run (its rows show what happens);
// another list by a session of its own on its store, out of sight. Time comes from the clock
// (tests pass their own) and the timer only asks now and then whether a list is due.
class ListScheduler final : public QObject {
    Q_OBJECT
public:
    // What the scheduler asks of the window.
    struct Window {
        LinkListModel* shownRows = nullptr;
        std::function<bool()> isChecking;                  // the window's own run goes on
        std::function<bool()> isOnline;                    // the connectivity watch's last word
        std::function<bool(std::vector<bool>)> checkShown; // starts the window's run on these rows
    };
    ListScheduler(WatchedLists& lists, Window window, QObject* parent = nullptr);
    ~ListScheduler() override;

    void setClock(std::function<StoreTime()> clock) { m_clock = std::move(clock); }
    void setProbeServices(std::function<ProbeServices()> services) { m_probeServices = std::move(services); }

    // Starts the scheduled check that is due now, if any may start.
    void checkDueLists();
    // A list's scheduled check runs out of sight.
    bool isCheckingUnseen(std::size_t list) const;
    bool isChecking() const { return m_running.has_value(); }
    // Ends an unseen check of the list (it is about to be shown, changed or deleted); its results so far
    // stay.
    void stopUnseen(std::size_t list);
    // The window's run ended: when it was a scheduled one, its news is told.
    void onWindowCheckEnded();
    // A list before `list` went: the numbers of those after it move down.
    void onListRemoved(std::size_t list);
    // Ends everything at closing.
    void stop();

signals:
    void scheduledCheckEnded(const ScheduledCheckNews& news);

private:
    void startUnseen(std::size_t list);
    void onUnseenEnded();
    void finish(const std::vector<LinkItem>& rows, const std::vector<bool>& chosen);

    WatchedLists& m_lists;
    Window m_window;
    std::function<StoreTime()> m_clock;
    std::function<ProbeServices()> m_probeServices;
    QTimer m_timer;
    std::vector<std::optional<StoreTime>> m_lastStarted; // by list, in this run of the program
    std::optional<std::size_t> m_running;                // the list under a scheduled check
    bool m_runningShown = false;
    std::vector<bool> m_chosen;
    StoreTime m_startedAt{};
    LinkSession* m_unseen = nullptr;
};

} // namespace bvlc

Q_DECLARE_METATYPE(bvlc::ScheduledCheckNews)
