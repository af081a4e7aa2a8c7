#include "gui/app/check_run_driver.h"

#include "core/check/curl_probe_engine.h"
#include "core/log/log.h"
#include "gui/app/form2.h"
#include "gui/app/link_status_bar.h"
#include "gui/app/link_table_model.h"

namespace bvlc {

TCheckRunDriver::TCheckRunDriver(TForm2& form) : form_(form) {
    connect(&tick_, &QTimer::timeout, this, &TCheckRunDriver::PollRun);
}

// The run cuts off its probes at once, before the window's state goes.
TCheckRunDriver::~TCheckRunDriver() {
    run_.reset();
}

void TCheckRunDriver::Start(std::vector<TLinkItem> rows, TCheckOptions options, TProbeServices services) {
    tick_.setInterval(static_cast<int>(options.TickInterval.count()));
    if (!services.Engine)
        services.Engine = KeptEngine();
    run_ = std::make_unique<TCheckRun>(std::move(rows), options, *this, std::move(services));
    // Runs on the engine's thread: only posts a poll to this object's thread.
    run_->SetWakeHandler(
        [this] { QMetaObject::invokeMethod(this, &TCheckRunDriver::PollRun, Qt::QueuedConnection); });
    tick_.start();
    run_->Start();
    PollRun();
}

// Polls as soon as the event loop is back, so that the probes in flight are cut off now; Esc may
// come from inside an observer call, where the run must not be polled again.
void TCheckRunDriver::RequestAbort() {
    if (!run_)
        return;
    run_->RequestAbort();
    QMetaObject::invokeMethod(this, &TCheckRunDriver::PollRun, Qt::QueuedConnection);
}

std::shared_ptr<TProbeEngine> TCheckRunDriver::KeptEngine() {
    if (!engine_) {
        try {
            engine_ = std::make_shared<TCurlProbeEngine>();
        } catch (const std::exception& e) {
            LogError(e.what()); // the run then tries an engine of its own
        }
    }
    return engine_;
}

void TCheckRunDriver::PollRun() {
    if (!run_)
        return;
    if (run_->Poll())
        return;
    tick_.stop();
    run_.reset();
    emit form_.checkRunFinished();
}

void TCheckRunDriver::RunStarted(std::size_t rowCount) {
    total_ = static_cast<int>(rowCount);
    visited_ = 0;
    form_.StatusBar1->ShowProgress(0, total_);
}

void TCheckRunDriver::RowStarted(std::size_t index) {
    form_.ScanningIndex = static_cast<std::int32_t>(index);
    form_.ScanningIconIndex = 0;
    form_.SelectRow(static_cast<int>(index));
    form_.GridModel->RowChanged(static_cast<int>(index));
}

void TCheckRunDriver::RowSkipped(std::size_t) {
    CountVisitedRow();
}

void TCheckRunDriver::AnimationTick(std::size_t index, int frame) {
    if (form_.ScanningIndex != static_cast<std::int32_t>(index))
        return;
    form_.ScanningIconIndex = frame;
    form_.GridModel->RowChanged(static_cast<int>(index));
}

void TCheckRunDriver::RowFinished(std::size_t index, const TLinkItem& item) {
    // Rows are only appended while a run goes on, so a row keeps its index; the link test
    // guards against any edit that would break that.
    if (index < form_.LinkList.size() && form_.LinkList[index].Link == item.Link) {
        form_.LinkList[index] = item;
        form_.GridModel->RowChanged(static_cast<int>(index));
    } else {
        LogError("Row " + std::to_string(index) + " is gone; the check run stops");
        run_->RequestAbort();
    }
    CountVisitedRow();
}

void TCheckRunDriver::CountVisitedRow() {
    ++visited_;
    form_.StatusBar1->ShowProgress(visited_, total_);
}

void TCheckRunDriver::RunFinished(const TRunSummary&) {
    form_.CheckRunning = false;
    form_.DoAbort = false;
    form_.ScanningIndex = -1;
    form_.ScanningIconIndex = -1;
    form_.StatusBar1->ShowProgress(0, -1);
    form_.UpdateEditCommands();
    form_.RepaintGrid();
    form_.UpdateCheckCommand();
}

} // namespace bvlc
