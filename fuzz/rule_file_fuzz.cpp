// Feeds arbitrary bytes to the rule-file reader under a cost budget that varies with the input's
// length. Whatever the bytes: a refused file leaves no hoster, an accepted one stays within its
// budget, and every message is one short line of valid UTF-8.
#include "core/check/hosters/hoster_rule_file.h"
#include "core/check/hosters/rule_cost.h"
#include "core/check/hosters/shipped_hoster_rules.h"
#include "core/text/text_decoding.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>

namespace {

void require(bool condition) {
    if (!condition) {
        std::abort();
    }
}

constexpr std::size_t LongestMessage = 400;

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const std::size_t budget = bvlc::MaxTotalRuleCost >> (size % 12);
    const bvlc::RuleFileResult file =
        bvlc::parseRuleText(text, "fuzz.json", bvlc::builtInHosterFamilies(), budget);
    if (file.error) {
        require(file.hosters.empty());
        require(file.error->starts_with("fuzz.json: "));
        require(file.error->size() <= LongestMessage);
        require(file.error->find('\n') == std::string::npos);
        require(bvlc::isValidUtf8(*file.error));
        return 0;
    }
    require(file.cost <= budget);
    return 0;
}
