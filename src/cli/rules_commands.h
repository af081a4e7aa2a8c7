#pragma once

#include "core/check/http/private_address.h"

#include <chrono>
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace bvlc::cli {

// Loads the built-in rules, the kept rule pack, the user's rule folder and the extra files, and
// makes them the process's rules; each file that is skipped, and a kept pack that is refused, is
// named on standard error. Returns which rules are in use for a report: "rule pack 12 of
// 2027-01-02", or empty for the built-in rules.
std::string setUpHosterRules(const std::vector<std::string>& extraFiles);

// --check-rules: validates each file (none: the built-in rules, the user's folder and the --rules
// files, each named); the exit status is 0 when all are valid, 2 otherwise.
int checkRuleFiles(const std::vector<std::string>& files, const std::vector<std::string>& ruleFiles);

// --rules-info: a line per loaded hoster (name, hosts, check, confirmed date, origin), after a
// header line; the rules must be set up. Exit status 0.
int listHosterRules();

// --test-rules: checks the samples of the named hosters (none: every loaded hoster) and prints
// whether each still holds; the exit status is 0 when all hold, 1 otherwise, 2 for a name that
// no loaded hoster has. A sample whose host the hoster does not list is not asked (and counts as
// not holding); the others are asked under the run's address rule. The rules must be set up.
int testRuleSamples(const std::vector<std::string>& hosterNames, std::size_t jobs,
                    std::chrono::milliseconds timeout, PrivateAddressRule privateAddresses,
                    const std::optional<std::string>& proxy);

} // namespace bvlc::cli
