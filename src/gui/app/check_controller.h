#pragma once

#include "core/check/check_engine.h"
#include "core/check/check_observer.h"
#include "core/check/private_address.h"

#include <QObject>
#include <QTimer>

#include <functional>
#include <memory>
#include <vector>

namespace bvlc {

class LinkListModel;

// The options of a run as the settings give them: "CheckTimeout", "CheckJobs", "CheckPerHost".
TCheckOptions CheckOptionsFromSettings();
// Preferences' "Don't follow links into the local network".
PrivateAddressRule PrivateAddressRuleFromSettings();

// Drives a check run over the link list from the window's event loop: a timer and the engine's
// wake-ups poll the run, so the window stays responsive while probes are out. One probe engine
// serves every run, so connections and TLS sessions carry over from run to run. The engine's
// events become the list's probe frames and stored results, and the signals below.
class CheckController final : public QObject, private TCheckObserver {
    Q_OBJECT
public:
    explicit CheckController(LinkListModel& links, QObject* parent = nullptr);
    ~CheckController() override;

    // Where the probes come from; empty means the network layer's real probes.
    void setProbeServices(std::function<TProbeServices()> services);

    // Probes every row that has no final status yet, or exactly the rows marked in `chosenRows`
    // (Check again); false (and nothing happens) while a run goes on.
    bool start(const TCheckOptions& options, std::vector<bool> chosenRows = {});
    // Stops the run at once; rows in flight stay unchecked.
    void requestAbort();
    bool isRunning() const { return run_ != nullptr; }
    // Rows of the run that wait for their host now.
    int waitingCount() const;
    // Rows the last run (or the one going on) found dead that were not dead before.
    int newlyDead() const { return newlyDead_; }

signals:
    void runStarted();
    // The run turns to a row whose probe starts now.
    void rowStarted(int row);
    // `visited` of `total` rows are done (probed or passed over); also sent when the number of
    // rows waiting for their host (waitingCount) changes.
    void progressChanged(int visited, int total);
    // The run has ended (normally, by abort or by error); the list holds every result.
    void runFinished();
    // A row holds its new result, with its history moved on.
    void resultStored(int row);

private:
    void poll();
    std::shared_ptr<TProbeEngine> keptEngine();

    void RunStarted(std::size_t rowCount) override;
    void RowStarted(std::size_t index) override;
    void RowSkipped(std::size_t index) override;
    void AnimationTick(std::size_t index, int frame) override;
    void RowWaiting(std::size_t index, std::chrono::seconds left) override;
    void RowAskedAgain(std::size_t index, int retry, int retries) override;
    void WaitingCountChanged(std::size_t count) override;
    // The grid shows a result as soon as it comes; the ordered report that follows adds nothing.
    void RowAnswered(std::size_t index, const TLinkItem& item) override;
    void RunFinished(const TRunSummary& summary) override;

    void countVisitedRow();

    LinkListModel& links_;
    std::function<TProbeServices()> probeServices_;
    QTimer tick_;
    // Kept from run to run, with its open connections; goes after the run.
    std::shared_ptr<TProbeEngine> engine_;
    PrivateAddressRule engineRule_ = PrivateAddressRule::RefuseAfterPublic; // the kept engine's
    std::unique_ptr<TCheckRun> run_;
    int total_ = 0;
    int visited_ = 0;
    int waiting_ = 0;
    int newlyDead_ = 0;
};

} // namespace bvlc
