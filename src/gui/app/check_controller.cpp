#include "gui/app/check_controller.h"

#include "core/check/check_record.h"
#include "core/check/curl_probe_engine.h"
#include "core/log/log.h"
#include "core/settings/settings_table.h"
#include "gui/app/link_list_model.h"

namespace bvlc {

TCheckOptions CheckOptionsFromSettings() {
    TCheckOptions options;
    options.Timeout = std::chrono::seconds(ReadSetting(setting::CheckTimeout));
    options.Jobs = static_cast<std::size_t>(ReadSetting(setting::CheckJobs));
    options.PerHost = static_cast<std::size_t>(ReadSetting(setting::CheckPerHost));
    options.MaxWait = std::chrono::seconds(ReadSetting(setting::CheckMaxWait));
    options.Retries = ReadSetting(setting::CheckRetries);
    options.HostInterval = std::chrono::seconds(ReadSetting(setting::CheckHostPause));
    return options;
}

PrivateAddressRule PrivateAddressRuleFromSettings() {
    return ReadSetting(setting::NoLocalNetworkRedirects) ? PrivateAddressRule::RefuseAfterPublic
                                                         : PrivateAddressRule::Allow;
}

CheckController::CheckController(LinkListModel& links, QObject* parent) : QObject(parent), links_(links) {
    setObjectName(QStringLiteral("checkController"));
    connect(&tick_, &QTimer::timeout, this, &CheckController::poll);
}

// The run cuts off its probes at once, before the list goes.
CheckController::~CheckController() {
    run_.reset();
}

void CheckController::setProbeServices(std::function<TProbeServices()> services) {
    probeServices_ = std::move(services);
}

bool CheckController::start(const TCheckOptions& options, std::vector<bool> chosenRows) {
    if (run_)
        return false;
    newlyDead_ = 0;
    tick_.setInterval(static_cast<int>(options.TickInterval.count()));
    TProbeServices services = probeServices_ ? probeServices_() : DefaultProbeServices();
    if (!services.Engine)
        services.Engine = keptEngine();
    run_ = std::make_unique<TCheckRun>(links_.rows(), options, static_cast<TCheckObserver&>(*this),
                                       std::move(services));
    // Runs on the engine's thread: only posts a poll to this object's thread.
    if (!chosenRows.empty())
        run_->ProbeOnly(std::move(chosenRows));
    run_->SetWakeHandler(
        [this] { QMetaObject::invokeMethod(this, &CheckController::poll, Qt::QueuedConnection); });
    emit runStarted();
    tick_.start();
    run_->Start();
    poll();
    return true;
}

// Polls as soon as the event loop is back, so that the probes in flight are cut off now; Esc may
// come from inside an observer call, where the run must not be polled again.
void CheckController::requestAbort() {
    if (!run_)
        return;
    run_->RequestAbort();
    QMetaObject::invokeMethod(this, &CheckController::poll, Qt::QueuedConnection);
}

// A changed Preferences rule needs an engine built with it.
std::shared_ptr<TProbeEngine> CheckController::keptEngine() {
    const PrivateAddressRule rule = PrivateAddressRuleFromSettings();
    if (!engine_ || engineRule_ != rule) {
        try {
            TNetworkSettings settings = NetworkSettingsFromEnvironment();
            settings.PrivateAddresses = rule;
            engineRule_ = rule;
            engine_.reset();
            engine_ = std::make_shared<TCurlProbeEngine>(settings);
        } catch (const std::exception& e) {
            LogError(e.what()); // the run then tries an engine of its own
        }
    }
    return engine_;
}

void CheckController::poll() {
    if (!run_ || run_->Poll())
        return;
    tick_.stop();
    run_.reset();
    emit runFinished();
}

void CheckController::RunStarted(std::size_t rowCount) {
    total_ = static_cast<int>(rowCount);
    visited_ = 0;
    waiting_ = 0;
    emit progressChanged(visited_, total_);
}

void CheckController::RowStarted(std::size_t index) {
    links_.setWaitNote(static_cast<int>(index), std::nullopt); // it may have waited for its host
    links_.setProbeFrame(static_cast<int>(index), 0);
    emit rowStarted(static_cast<int>(index));
}

void CheckController::RowSkipped(std::size_t index) {
    links_.clearProbeFrame(static_cast<int>(index));
    countVisitedRow();
}

void CheckController::AnimationTick(std::size_t index, int frame) {
    if (links_.isProbed(static_cast<int>(index)))
        links_.setProbeFrame(static_cast<int>(index), frame);
}

void CheckController::RowWaiting(std::size_t index, std::chrono::seconds left) {
    links_.setWaitNote(static_cast<int>(index),
                       LinkListModel::WaitNote{static_cast<int>(left.count()), 0, 0});
}

void CheckController::RowAskedAgain(std::size_t index, int retry, int retries) {
    const int row = static_cast<int>(index);
    links_.setProbeFrame(row, 0);
    links_.setWaitNote(row,
                       retry > 0 ? std::optional(LinkListModel::WaitNote{0, retry, retries}) : std::nullopt);
}

void CheckController::WaitingCountChanged(std::size_t count) {
    waiting_ = static_cast<int>(count);
    emit progressChanged(visited_, total_);
}

int CheckController::waitingCount() const {
    return waiting_;
}

void CheckController::RowAnswered(std::size_t index, const TLinkItem& item) {
    // Rows are only appended while a run goes on, so a row keeps its index; the link test
    // guards against any edit that would break that.
    const int row = static_cast<int>(index);
    const bool present = row < links_.rowCount() && links_.rows()[index].Link == item.Link;
    const TLinkItem recorded = present ? RecordCheck(links_.rows()[index], item, links_.now()) : item;
    if (!links_.storeResult(row, recorded)) {
        LogError("Row " + std::to_string(index) + " is gone; the check run stops");
        run_->RequestAbort();
    } else {
        if (LastVerdictChange(recorded) == VerdictChange::NewlyDead)
            ++newlyDead_;
        emit resultStored(row);
    }
    countVisitedRow();
}

void CheckController::countVisitedRow() {
    ++visited_;
    emit progressChanged(visited_, total_);
}

void CheckController::RunFinished(const TRunSummary&) {
    waiting_ = 0;
    links_.clearProbeFrames();
    emit progressChanged(0, -1);
}

} // namespace bvlc
