#pragma once

#include "core/check/http/private_address.h"
#include "core/check/run/check_engine.h"
#include "core/check/run/check_observer.h"

#include <QObject>
#include <QTimer>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace bvlc {

class LinkListModel;

// The options of a run as the settings give them: "CheckTimeout", "CheckJobs", "CheckPerHost".
CheckOptions checkOptionsFromSettings();
// Preferences' "Don't follow links into the local network".
PrivateAddressRule privateAddressRuleFromSettings();

// Drives a check run over the link list from the window's event loop: a timer and the engine's
// wake-ups poll the run, so the window stays responsive while probes are out. One probe engine
// serves every run, so connections and TLS sessions carry over from run to run. The engine's
// events become the list's probe frames and stored results, and the signals below.
class CheckController final : public QObject, private CheckObserver {
    Q_OBJECT
public:
    explicit CheckController(LinkListModel& links, QObject* parent = nullptr);
    ~CheckController() override;

    // Where the probes come from; empty means the network layer's real probes.
    void setProbeServices(std::function<ProbeServices()> services);

    // Probes every row that has no final status yet, or exactly the rows marked in `chosenRows`
    // (Check again); false (and nothing happens) while a run goes on.
    bool start(const CheckOptions& options, std::vector<bool> chosenRows = {});
    // Stops the run at once; rows in flight stay unchecked.
    void requestAbort();
    bool isRunning() const { return m_run != nullptr; }
    // Rows of the run that wait for their host now.
    int waitingCount() const;
    // Rows the last run (or the one going on) found dead that were not dead before.
    int newlyDead() const { return m_newlyDead; }

signals:
    void runBegan();
    // The run turns to a row whose probe starts now.
    void rowBegan(int row);
    // `visited` of `total` rows are done (probed or passed over); also sent when the number of
    // rows waiting for their host (waitingCount) changes.
    void progressChanged(int visited, int total);
    // The run has ended (normally, by abort or by error); the list holds every result.
    void runEnded();
    // A row holds its new result, with its history moved on.
    void resultStored(int row);

private:
    void poll();
    std::shared_ptr<ProbeEngine> keptEngine();

    void runStarted(std::size_t rowCount) override;
    void rowStarted(std::size_t index) override;
    void rowSkipped(std::size_t index) override;
    void animationTick(std::size_t index, int frame) override;
    void rowWaiting(std::size_t index, std::chrono::seconds left) override;
    void rowAskedAgain(std::size_t index, int retry, int retries) override;
    void waitingCountChanged(std::size_t count) override;
    // The grid shows a result as soon as it comes; the ordered report that follows adds nothing.
    void rowAnswered(std::size_t index, const LinkItem& item) override;
    void runFinished(const RunSummary& summary) override;

    void countVisitedRow();

    LinkListModel& m_links;
    std::function<ProbeServices()> m_probeServices;
    QTimer m_tick;
    // Kept from run to run, with its open connections; goes after the run.
    std::shared_ptr<ProbeEngine> m_engine;
    PrivateAddressRule m_engineRule = PrivateAddressRule::RefuseAfterPublic; // the kept engine's
    std::optional<std::string> m_engineProxy;                                // the kept engine's
    // While a start asks the secret store for the proxy password, the event loop runs: a second
    // Check then must not start a run of its own.
    bool m_starting = false;
    std::unique_ptr<CheckRun> m_run;
    int m_total = 0;
    int m_visited = 0;
    int m_waiting = 0;
    int m_newlyDead = 0;
};

} // namespace bvlc
