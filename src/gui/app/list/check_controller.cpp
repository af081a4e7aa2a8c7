#include "gui/app/list/check_controller.h"

#include "core/check/run/check_record.h"
#include "core/check/run/curl_probe_engine.h"
#include "core/log/log.h"
#include "core/settings/settings_table.h"
#include "gui/app/list/link_list_model.h"
#include "gui/ui/network_proxy.h"

#include <algorithm>

namespace bvlc {

CheckOptions checkOptionsFromSettings() {
    CheckOptions options;
    options.timeout = std::chrono::seconds(readSetting(setting::CheckTimeout));
    options.jobs = static_cast<std::size_t>(readSetting(setting::CheckJobs));
    options.perHost = static_cast<std::size_t>(readSetting(setting::CheckPerHost));
    options.maxWait = std::chrono::seconds(readSetting(setting::CheckMaxWait));
    options.retries = readSetting(setting::CheckRetries);
    options.hostInterval = std::chrono::seconds(readSetting(setting::CheckHostPause));
    return options;
}

PrivateAddressRule privateAddressRuleFromSettings() {
    return readSetting(setting::NoLocalNetworkRedirects) ? PrivateAddressRule::RefuseAfterPublic
                                                         : PrivateAddressRule::Allow;
}

CheckController::CheckController(LinkListModel& links, QObject* parent) : QObject(parent), m_links(links) {
    setObjectName(QStringLiteral("checkController"));
    connect(&m_tick, &QTimer::timeout, this, &CheckController::poll);
}

// The run cuts off its probes at once, before the list goes.
CheckController::~CheckController() {
    m_run.reset();
}

void CheckController::setProbeServices(std::function<ProbeServices()> services) {
    m_probeServices = std::move(services);
}

bool CheckController::start(const CheckOptions& options, std::vector<bool> chosenRows) {
    if (m_run || m_starting)
        return false;
    m_newlyDead = 0;
    m_tick.setInterval(static_cast<int>(options.tickInterval.count()));
    ProbeServices services = m_probeServices ? m_probeServices() : defaultProbeServices();
    if (!services.engine) {
        m_starting = true;
        services.engine = keptEngine();
        m_starting = false;
    }
    m_run = std::make_unique<CheckRun>(m_links.rows(), options, static_cast<CheckObserver&>(*this),
                                       std::move(services));
    // Runs on the engine's thread: only posts a poll to this object's thread.
    if (!chosenRows.empty())
        m_run->probeOnly(std::move(chosenRows));
    m_run->setWakeHandler(
        [this] { QMetaObject::invokeMethod(this, &CheckController::poll, Qt::QueuedConnection); });
    emit runBegan();
    m_tick.start();
    m_run->start();
    poll();
    return true;
}

// Polls as soon as the event loop is back, so that the probes in flight are cut off now; Esc may
// come from inside an observer call, where the run must not be polled again.
void CheckController::requestAbort() {
    if (!m_run)
        return;
    m_run->requestAbort();
    QMetaObject::invokeMethod(this, &CheckController::poll, Qt::QueuedConnection);
}

// A changed Preferences rule or proxy needs an engine built with it.
std::shared_ptr<ProbeEngine> CheckController::keptEngine() {
    const PrivateAddressRule rule = privateAddressRuleFromSettings();
    StoredProxy proxy = windowProxy();
    if (proxy.error)
        logError(*proxy.error + "; the system's proxy is used");
    if (!m_engine || m_engineRule != rule || m_engineProxy != proxy.proxy) {
        try {
            NetworkSettings settings = networkSettingsFromEnvironment();
            settings.privateAddresses = rule;
            settings.proxy = proxy.proxy;
            m_engineRule = rule;
            m_engineProxy = std::move(proxy.proxy);
            m_engine.reset();
            m_engine = std::make_shared<CurlProbeEngine>(settings);
        } catch (const std::exception& e) {
            logError(e.what()); // the run then tries an engine of its own
        }
    }
    return m_engine;
}

void CheckController::poll() {
    if (!m_run || m_run->poll())
        return;
    m_tick.stop();
    m_run.reset();
    emit runEnded();
}

void CheckController::runStarted(std::size_t rowCount) {
    m_total = static_cast<int>(rowCount);
    m_visited = 0;
    m_waiting = 0;
    emit progressChanged(m_visited, m_total);
}

void CheckController::rowStarted(std::size_t index) {
    m_links.setWaitNote(static_cast<int>(index), std::nullopt); // it may have waited for its host
    m_links.setProbeFrame(static_cast<int>(index), 0);
    emit rowBegan(static_cast<int>(index));
}

// A final row the run passes over is no part of its "k / n".
void CheckController::rowSkipped(std::size_t index) {
    m_links.clearProbeFrame(static_cast<int>(index));
    m_total = std::max(m_total - 1, m_visited);
    emit progressChanged(m_visited, m_total);
}

void CheckController::animationTick(std::size_t index, int frame) {
    if (m_links.isProbed(static_cast<int>(index)))
        m_links.setProbeFrame(static_cast<int>(index), frame);
}

void CheckController::rowWaiting(std::size_t index, std::chrono::seconds left) {
    m_links.setWaitNote(static_cast<int>(index),
                        LinkListModel::WaitNote{static_cast<int>(left.count()), 0, 0});
}

void CheckController::rowAskedAgain(std::size_t index, int retry, int retries) {
    const int row = static_cast<int>(index);
    m_links.setProbeFrame(row, 0);
    m_links.setWaitNote(row,
                        retry > 0 ? std::optional(LinkListModel::WaitNote{0, retry, retries}) : std::nullopt);
}

void CheckController::waitingCountChanged(std::size_t count) {
    m_waiting = static_cast<int>(count);
    emit progressChanged(m_visited, m_total);
}

int CheckController::waitingCount() const {
    return m_waiting;
}

void CheckController::rowAnswered(std::size_t index, const LinkItem& item) {
    // Rows are only appended while a run goes on, so a row keeps its index; the link test
    // guards against any edit that would break that.
    const int row = static_cast<int>(index);
    const bool present = row < m_links.rowCount() && m_links.rows()[index].link == item.link;
    const LinkItem recorded = present ? recordCheck(m_links.rows()[index], item, m_links.now()) : item;
    if (!m_links.storeResult(row, recorded)) {
        logError("Row " + std::to_string(index) + " is gone; the check run stops");
        m_run->requestAbort();
    } else {
        if (lastVerdictChange(recorded) == VerdictChange::NewlyDead)
            ++m_newlyDead;
        emit resultStored(row);
    }
    countVisitedRow();
}

void CheckController::countVisitedRow() {
    ++m_visited;
    emit progressChanged(m_visited, m_total);
}

void CheckController::runFinished(const RunSummary&) {
    m_waiting = 0;
    m_links.clearProbeFrames();
    emit progressChanged(0, -1);
}

} // namespace bvlc
