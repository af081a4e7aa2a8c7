#include "core/check/reason.h"
#include "core/check/verdict/link_verdict.h"

#include <gtest/gtest.h>

#include <set>

namespace bvlc {
namespace {

LinkItem testRow(std::int32_t result, FailureCause cause = FailureCause::None, bool unsupported = false) {
    LinkItem item;
    item.link = "https://example.com/file";
    item.result = result;
    item.cause = cause;
    item.unsupported = unsupported;
    return item;
}

TEST(LinkVerdict, FirstMatchingRuleDecides) {
    struct Case {
        LinkItem item;
        std::string_view verdict;
    };
    const Case cases[] = {
        {testRow(200), "OK"},
        {testRow(404), "dead"},
        {testRow(410), "dead"},
        {testRow(500), "server error"},
        {testRow(link_status::NoResponse, FailureCause::ConnectionRefused), "server error"},
        {testRow(link_status::ConnectFailed), "timed out"},
        {testRow(link_status::Unchecked), "unchecked"},
        {testRow(302), "unknown status"},
        {testRow(200, FailureCause::None, true), "unknown status"},
        {testRow(429), "try later"},
        {testRow(503, FailureCause::RateLimited), "try later"},
        {testRow(503), "server error"},
        {testRow(429, FailureCause::None, true), "unknown status"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.item.result));
        EXPECT_EQ(verdictText(linkVerdict(c.item)), c.verdict);
    }
}

LinkItem decided(std::int32_t result, LinkVerdict verdict) {
    LinkItem item = testRow(result, FailureCause::None, true);
    item.decidedVerdict = verdict;
    return item;
}

LinkItem decidedWithReason(std::int32_t result, LinkVerdict verdict, std::string reason) {
    LinkItem item = decided(result, verdict);
    item.reason = std::move(reason);
    return item;
}

// A hoster's rules may call a 200 page dead or a 403 unavailable; only "try later" and "blocked"
// are asked again by the next run.
TEST(LinkVerdict, DecidedVerdictWinsAndSaysWhetherItIsFinal) {
    struct Case {
        LinkItem item;
        std::string_view verdict;
        bool isFinal;
    };
    const Case cases[] = {
        {decided(200, LinkVerdict::Dead), "dead", true},
        {decided(403, LinkVerdict::Unavailable), "unavailable", true},
        {decided(200, LinkVerdict::Suspect), "suspect", true},
        {decided(503, LinkVerdict::Blocked), "blocked", false},
        {decided(200, LinkVerdict::TryLater), "try later", false},
        {decided(link_status::Unchecked, LinkVerdict::Dead), "unchecked", false},
        {decidedWithReason(link_status::Unchecked, LinkVerdict::Unavailable, "no-access"), "unavailable",
         false},
        {decidedWithReason(link_status::Unchecked, LinkVerdict::TryLater, "temporarily"), "try later", false},
        {testRow(200), "OK", true},
        {testRow(429), "try later", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.verdict) + " " + std::to_string(c.item.result));
        EXPECT_EQ(verdictText(linkVerdict(c.item)), c.verdict);
        EXPECT_EQ(hasFinalStatus(c.item), c.isFinal);
    }
}

TEST(Reason, KnownKeysHaveWordsAndUnknownKeysShowAsTheyAre) {
    std::set<std::string_view> keys;
    for (const Reason& reason : knownReasons()) {
        SCOPED_TRACE(reason.key);
        EXPECT_TRUE(keys.insert(reason.key).second) << "key listed twice";
        EXPECT_FALSE(reason.words.empty());
        ASSERT_TRUE(findReason(reason.key).has_value());
        EXPECT_EQ(reasonWords(reason.key), reason.words);
    }
    EXPECT_EQ(reasonWords("deleted"), "deleted");
    EXPECT_EQ(reasonWords("premium-only"), "premium only");
    EXPECT_FALSE(findReason("Deleted").has_value());
    EXPECT_EQ(reasonWords("made-up"), "made-up");
}

TEST(FailureCause, NumbersRoundTripAndUnknownNumbersAreRefused) {
    for (std::uint8_t n = 0; n <= static_cast<std::uint8_t>(FailureCause::Other); ++n)
        EXPECT_EQ(static_cast<std::uint8_t>(*failureCauseFromNumber(n)), n);
    EXPECT_FALSE(failureCauseFromNumber(200).has_value());
    EXPECT_TRUE(failureCauseKey(FailureCause::None).empty());
    EXPECT_EQ(failureCauseKey(FailureCause::HostNotFound), "host_not_found");
}

} // namespace
} // namespace bvlc
