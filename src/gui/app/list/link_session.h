#pragma once

#include <QObject>

namespace bvlc {

class CheckController;
class LinkListModel;
class ResultsKeeper;

// The list the window shows and what works on it: the check controller runs over the list, and
// the results keeper stores every result the controller reports. Start-up makes it and hands it
// to the window, which composes widgets and commands around it.
class LinkSession final : public QObject {
    Q_OBJECT
public:
    explicit LinkSession(QObject* parent = nullptr);
    ~LinkSession() override;
    LinkSession(const LinkSession&) = delete;
    LinkSession& operator=(const LinkSession&) = delete;

    // Cuts off the probes still out and ends the controller (checker() is gone from then on);
    // the list and the keeper stay, so that what the run found can still be written.
    void endChecking();

    LinkListModel& links() const { return *m_links; }
    CheckController& checker() const { return *m_checker; }
    ResultsKeeper& keeper() const { return *m_keeper; }

private:
    // Children of the session; the controller and the keeper work on the list.
    LinkListModel* m_links;
    CheckController* m_checker;
    ResultsKeeper* m_keeper;
};

} // namespace bvlc
