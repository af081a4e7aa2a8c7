#include "core/check/link_verdict.h"
#include "core/check/result_json.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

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

TEST(ResultJson, CarriesTheCauseOnlyWhenThereIsOne) {
    const auto failed =
        nlohmann::json::parse(ResultJsonLine(Row(link_status::NoResponse, TFailureCause::TimedOut)));
    EXPECT_EQ(failed.at("error"), "timed_out");
    EXPECT_EQ(failed.at("status"), -3);
    EXPECT_EQ(failed.at("verdict"), "timed out");

    const auto ok = nlohmann::json::parse(ResultJsonLine(Row(200)));
    EXPECT_FALSE(ok.contains("error"));
    EXPECT_EQ(ok.at("link"), "https://example.com/file");
    EXPECT_EQ(ok.at("host_support"), "unknown");
}

TEST(ResultJson, StaysValidForLinksWithControlAndNonUtf8Bytes) {
    TLinkItem item = Row(0);
    item.Link = "http://127.0.0.1/\x01\xff\"";
    const std::string line = ResultJsonLine(item);
    EXPECT_EQ(line.find('\x01'), std::string::npos);
    EXPECT_EQ(line.find('\n'), std::string::npos);
    EXPECT_EQ(nlohmann::json::parse(line).at("link"), "http://127.0.0.1/\x01\xEF\xBF\xBD\"");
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
