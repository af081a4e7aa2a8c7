#pragma once

#include "core/check/check_engine.h"
#include "core/check/check_observer.h"

#include <QObject>
#include <QTimer>

#include <chrono>
#include <memory>

namespace bvlc {

class TForm2;

// Drives the check engine from the window's event loop: a timer and the engine's wake-ups poll
// the run, so the window stays responsive while probes are out. One probe engine serves every
// run of the window, so connections and TLS sessions carry over from run to run. The engine's events become
// the window's row selection, ping animation, stored results and progress.
class TCheckRunDriver final : public QObject, public TCheckObserver {
    Q_OBJECT
public:
    explicit TCheckRunDriver(TForm2& form);
    ~TCheckRunDriver() override;

    void Start(std::vector<TLinkItem> rows, TCheckOptions options, TProbeServices services);
    void RequestAbort();
    bool IsRunning() const { return run_ != nullptr; }

private:
    void PollRun();
    std::shared_ptr<TProbeEngine> KeptEngine();

    void RunStarted(std::size_t rowCount) override;
    void RowStarted(std::size_t index) override;
    void RowSkipped(std::size_t index) override;
    void AnimationTick(std::size_t index, int frame) override;
    void RowFinished(std::size_t index, const TLinkItem& item) override;
    void RunFinished(const TRunSummary& summary) override;

    void CountVisitedRow();

    TForm2& form_;
    QTimer tick_;
    // Kept from run to run, with its open connections; goes after the run.
    std::shared_ptr<TProbeEngine> engine_;
    std::unique_ptr<TCheckRun> run_;
    int total_ = 0;
    int visited_ = 0;
};

} // namespace bvlc
