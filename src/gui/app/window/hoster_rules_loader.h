#pragma once

#include "gui/app/window/hoster_rule_setup.h"

#include <QObject>
#include <QTimer>

#include <functional>
#include <future>

namespace bvlc {

// Sets the hoster rules up off the window's thread (the kept rule pack, the user's files), so that
// the window shows at once whatever they hold; the built-in rules are in force meanwhile. When the
// set-up is done (it makes its rules the process's own), loaded() tells what it found.
class HosterRulesLoader : public QObject {
    Q_OBJECT

public:
    // Runs setUp on a thread of its own (a test holds it back to see the window go on meanwhile).
    HosterRulesLoader(std::function<HosterRuleSetUp()> setUp, QObject* parent);
    // Waits for the reading (bounded by the rules' cost limits) rather than leave it running.
    ~HosterRulesLoader() override;
    HosterRulesLoader(const HosterRulesLoader&) = delete;
    HosterRulesLoader& operator=(const HosterRulesLoader&) = delete;

    bool isDone() const { return m_done; }

signals:
    void loaded(const HosterRuleSetUp& rules);

private:
    void poll();

    std::future<HosterRuleSetUp> m_reading;
    QTimer m_poll;
    bool m_done = false;
};

// The built-in rules alone, in force at once (they are small and known to fit their limits).
void useBuiltInHosterRules();

} // namespace bvlc
