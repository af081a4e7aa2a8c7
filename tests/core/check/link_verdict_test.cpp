#include "core/check/link_verdict.h"
#include "core/check/reason.h"

#include <gtest/gtest.h>

#include <set>

namespace bvlc {
namespace {

TLinkItem Row(std::int32_t result, TFailureCause cause = TFailureCause::None, bool unsupported = false) {
    TLinkItem item;
    item.Link = "https://example.com/file";
    item.Result = result;
    item.Cause = cause;
    item.Unsupported = unsupported;
    return item;
}

TEST(LinkVerdict, FirstMatchingRuleDecides) {
    struct Case {
        TLinkItem item;
        std::string_view verdict;
    };
    const Case cases[] = {
        {Row(200), "OK"},
        {Row(404), "dead"},
        {Row(410), "dead"},
        {Row(500), "server error"},
        {Row(link_status::NoResponse, TFailureCause::ConnectionRefused), "server error"},
        {Row(link_status::ConnectFailed), "timed out"},
        {Row(link_status::Unchecked), "unchecked"},
        {Row(302), "unknown status"},
        {Row(200, TFailureCause::None, true), "unknown status"},
        {Row(429), "try later"},
        {Row(503, TFailureCause::RateLimited), "try later"},
        {Row(503), "server error"},
        {Row(429, TFailureCause::None, true), "unknown status"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.item.Result));
        EXPECT_EQ(VerdictText(LinkVerdict(c.item)), c.verdict);
    }
}

TLinkItem Decided(std::int32_t result, TLinkVerdict verdict) {
    TLinkItem item = Row(result, TFailureCause::None, true);
    item.DecidedVerdict = verdict;
    return item;
}

TLinkItem DecidedWithReason(std::int32_t result, TLinkVerdict verdict, std::string reason) {
    TLinkItem item = Decided(result, verdict);
    item.Reason = std::move(reason);
    return item;
}

// A hoster's rules may call a 200 page dead or a 403 unavailable; only "try later" and "blocked"
// are asked again by the next run.
TEST(LinkVerdict, DecidedVerdictWinsAndSaysWhetherItIsFinal) {
    struct Case {
        TLinkItem item;
        std::string_view verdict;
        bool isFinal;
    };
    const Case cases[] = {
        {Decided(200, TLinkVerdict::Dead), "dead", true},
        {Decided(403, TLinkVerdict::Unavailable), "unavailable", true},
        {Decided(200, TLinkVerdict::Suspect), "suspect", true},
        {Decided(503, TLinkVerdict::Blocked), "blocked", false},
        {Decided(200, TLinkVerdict::TryLater), "try later", false},
        {Decided(link_status::Unchecked, TLinkVerdict::Dead), "unchecked", false},
        {DecidedWithReason(link_status::Unchecked, TLinkVerdict::Unavailable, "no-access"), "unavailable",
         false},
        {DecidedWithReason(link_status::Unchecked, TLinkVerdict::TryLater, "temporarily"), "try later",
         false},
        {Row(200), "OK", true},
        {Row(429), "try later", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.verdict) + " " + std::to_string(c.item.Result));
        EXPECT_EQ(VerdictText(LinkVerdict(c.item)), c.verdict);
        EXPECT_EQ(HasFinalStatus(c.item), c.isFinal);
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
    for (std::uint8_t n = 0; n <= static_cast<std::uint8_t>(TFailureCause::Other); ++n)
        EXPECT_EQ(static_cast<std::uint8_t>(*FailureCauseFromNumber(n)), n);
    EXPECT_FALSE(FailureCauseFromNumber(200).has_value());
    EXPECT_TRUE(FailureCauseKey(TFailureCause::None).empty());
    EXPECT_EQ(FailureCauseKey(TFailureCause::HostNotFound), "host_not_found");
}

} // namespace
} // namespace bvlc
