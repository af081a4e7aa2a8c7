#include "gui/app/window/hoster_rules_loader.h"

#include "core/check/hosters/hoster_rule_loading.h"

#include <chrono>

namespace bvlc {

namespace {

constexpr int PollMilliseconds = 20;

} // namespace

HosterRulesLoader::HosterRulesLoader(std::function<HosterRuleSetUp()> setUp, QObject* parent)
    : QObject(parent), m_reading(std::async(std::launch::async, std::move(setUp))) {
    setObjectName(QStringLiteral("hosterRulesLoader"));
    m_poll.setInterval(PollMilliseconds);
    connect(&m_poll, &QTimer::timeout, this, &HosterRulesLoader::poll);
    m_poll.start();
}

HosterRulesLoader::~HosterRulesLoader() {
    if (m_reading.valid())
        m_reading.wait();
}

void HosterRulesLoader::poll() {
    if (m_reading.wait_for(std::chrono::seconds(0)) != std::future_status::ready)
        return;
    m_poll.stop();
    const HosterRuleSetUp rules = m_reading.get();
    m_done = true;
    emit loaded(rules);
}

void useBuiltInHosterRules() {
    setCurrentHosterRules(loadHosterRules({}, {}).rules);
}

} // namespace bvlc
