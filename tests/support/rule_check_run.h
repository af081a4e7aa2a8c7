#pragma once

#include "core/check/hosters/hoster_rule_set.h"
#include "core/check/link_item.h"

#include <chrono>
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

namespace bvlc::test {

// The hosters of a rule file's text; throws with the file's error when it does not load.
std::shared_ptr<const HosterRuleSet> ruleSetOf(const std::string& text);

class JumpingClock;

// Checks the links with the given hoster rules on a real probe engine, as a run of the window or
// bvlc-check does, and gives the rows as the run left them. With a `clock`, the run's waits pass
// on it without real waiting.
std::vector<LinkItem> checkWithRules(const std::vector<std::string>& links,
                                     std::shared_ptr<const HosterRuleSet> rules, std::size_t jobs,
                                     std::chrono::milliseconds timeout,
                                     std::shared_ptr<JumpingClock> clock = nullptr);

} // namespace bvlc::test
