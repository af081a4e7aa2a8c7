#include "core/results/status_meaning.h"
#include "core/results/summary_counts.h"
#include "results_rows.h"

#include <gtest/gtest.h>

namespace bvlc {
namespace {

TLinkItem Unsupported(std::int32_t result) {
    TLinkItem item = test::ResultRow("https://u.example/", result);
    item.Unsupported = true;
    return item;
}

const std::vector<TLinkItem>& MixedRows() {
    static const std::vector<TLinkItem> rows = {
        test::ResultRow("a", 200),
        test::ResultRow("b", 206),
        test::ResultRow("c", 404),
        test::ResultRow("d", 500),
        test::ResultRow("e", -1),
        test::ResultRow("f", 302),
        test::ResultRow("g", 429),
        test::ResultRow("h", 503, TFailureCause::RateLimited),
        test::ResultRow("i", 0),
        Unsupported(200),
        Unsupported(0),
    };
    return rows;
}

TEST(SummaryCounts, CountsEachVerdictUnderItsHeading) {
    TSummaryCounts expected;
    expected.Ok = 2;
    expected.Dead = 1;
    expected.Errors = 4; // 500, -1, 302, and 200 on an unsupported host
    expected.TryLater = 2;
    expected.Unchecked = 2;
    const TSummaryCounts counts = CountSummary(MixedRows());
    EXPECT_EQ(counts, expected);
    EXPECT_EQ(counts.Total(), static_cast<std::int64_t>(MixedRows().size()));
    EXPECT_EQ(SummaryText(counts), "2 OK · 1 dead · 4 errors · 2 try later · 2 unchecked");
    EXPECT_EQ(SummaryText(TSummaryCounts{}), "0 OK · 0 dead · 0 errors · 0 try later · 0 unchecked");
    TSummaryCounts one;
    one.Add(test::ResultRow("x", 500));
    EXPECT_EQ(SummaryText(one), "0 OK · 0 dead · 1 error · 0 try later · 0 unchecked");
}

TEST(SummaryCounts, DecidedVerdictsHaveTheirHeadings) {
    std::vector<TLinkItem> rows = MixedRows();
    rows.push_back(test::DecidedRow(200, TLinkVerdict::Unavailable, "premium-only"));
    rows.push_back(test::DecidedRow(200, TLinkVerdict::Unavailable, "private"));
    rows.push_back(test::DecidedRow(200, TLinkVerdict::Suspect, "page-says-gone"));
    rows.push_back(test::DecidedRow(403, TLinkVerdict::Blocked, "bot-check"));
    rows.push_back(test::DecidedRow(200, TLinkVerdict::Dead, "deleted"));
    const TSummaryCounts counts = CountSummary(rows);
    EXPECT_EQ(counts.Unavailable, 2);
    EXPECT_EQ(counts.Suspect, 1);
    EXPECT_EQ(counts.TryLater, 3) << "a bot check is asked again, like a rate limit";
    EXPECT_EQ(counts.Dead, 2);
    EXPECT_EQ(counts.Total(), static_cast<std::int64_t>(rows.size()));
    EXPECT_EQ(counts.NotOk(), counts.Total() - counts.Ok - counts.Unchecked);
    EXPECT_EQ(SummaryText(counts),
              "2 OK · 2 dead · 2 unavailable · 1 suspect · 4 errors · 3 try later · 2 unchecked");
}

TEST(SummaryCounts, FollowsRowChangesLikeARecount) {
    std::vector<TLinkItem> rows = MixedRows();
    TSummaryCounts counts = CountSummary(rows);
    const auto change = [&](std::size_t index, TLinkItem now) {
        counts.Remove(rows[index]);
        rows[index] = std::move(now);
        counts.Add(rows[index]);
    };
    change(8, test::ResultRow("i", 200));
    change(2, test::ResultRow("c", -3, TFailureCause::ConnectionRefused));
    change(6, test::ResultRow("g", 0));
    counts.Remove(rows.back());
    rows.pop_back();
    EXPECT_EQ(counts, CountSummary(rows));
    EXPECT_EQ(counts.Ok, 3);
    EXPECT_EQ(counts.Dead, 0);
}

TEST(RowStatus, SaysWhatTheVerdictAndTheCauseMean) {
    struct Case {
        TLinkItem item;
        std::optional<std::int32_t> code;
        TStatusMeaning meaning;
        std::string_view text;
    };
    const Case cases[] = {
        {test::ResultRow("", 200), 200, TStatusMeaning::Ok, "200 OK"},
        {test::ResultRow("", 404), 404, TStatusMeaning::Dead, "404 dead"},
        {test::ResultRow("", 500), 500, TStatusMeaning::ServerError, "500 server error"},
        {test::ResultRow("", 429), 429, TStatusMeaning::TryLater, "429 try later"},
        {test::ResultRow("", 503, TFailureCause::RateLimited), 503, TStatusMeaning::TryLater,
         "503 try later"},
        {test::ResultRow("", 0), std::nullopt, TStatusMeaning::Unchecked, "unchecked"},
        {test::ResultRow("", 302), 302, TStatusMeaning::UnknownStatus, "302 unknown status"},
        {Unsupported(200), 200, TStatusMeaning::UnknownStatus, "200 unknown status"},
        {Unsupported(0), std::nullopt, TStatusMeaning::Unchecked, "unchecked"},
        // A cause tells apart what the verdict lumps together.
        {test::ResultRow("", -1, TFailureCause::TimedOut), std::nullopt, TStatusMeaning::TimedOut,
         "timed out (10 s)"},
        {test::ResultRow("", -3, TFailureCause::TimedOut), std::nullopt, TStatusMeaning::TimedOut,
         "timed out (10 s)"},
        {test::ResultRow("", -3, TFailureCause::ConnectionRefused), std::nullopt,
         TStatusMeaning::ConnectionRefused, "connection refused"},
        {test::ResultRow("", -1, TFailureCause::HostNotFound), std::nullopt, TStatusMeaning::HostNotFound,
         "host not found"},
        {test::ResultRow("", -1, TFailureCause::TlsCertificate), std::nullopt, TStatusMeaning::TlsCertificate,
         "TLS: certificate not trusted"},
        {test::ResultRow("", -1, TFailureCause::TlsFailure), std::nullopt, TStatusMeaning::TlsFailure,
         "TLS: secure connection failed"},
        {test::ResultRow("", 301, TFailureCause::TooManyRedirects), 301, TStatusMeaning::TooManyRedirects,
         "301 too many redirects"},
        {test::ResultRow("", -1, TFailureCause::ConnectionFailed), std::nullopt,
         TStatusMeaning::ConnectionFailed, "connection failed"},
        {test::ResultRow("", -3, TFailureCause::ConnectionClosed), std::nullopt,
         TStatusMeaning::ConnectionClosed, "connection closed"},
        {test::ResultRow("", -4, TFailureCause::BadAnswer), std::nullopt, TStatusMeaning::BadAnswer,
         "bad answer"},
        {test::ResultRow("", -2, TFailureCause::InvalidLink), std::nullopt, TStatusMeaning::InvalidLink,
         "not a valid link"},
        // Rows without a usable cause keep their verdict's words.
        {test::ResultRow("", -1), std::nullopt, TStatusMeaning::TimedOut, "timed out (10 s)"},
        {test::ResultRow("", -3), std::nullopt, TStatusMeaning::ServerError, "server error"},
        {test::ResultRow("", -3, TFailureCause::Other), std::nullopt, TStatusMeaning::ServerError,
         "server error"},
        // The verdict rules come first: a stale cause does not override an answer.
        {test::ResultRow("", 200, TFailureCause::TimedOut), 200, TStatusMeaning::Ok, "200 OK"},
        {test::ResultRow("", 404, TFailureCause::ConnectionClosed), 404, TStatusMeaning::Dead, "404 dead"},
        // A hoster's rules decide, and their reason follows the verdict's words.
        {test::DecidedRow(200, TLinkVerdict::Dead, "deleted"), 200, TStatusMeaning::Dead,
         "200 dead — deleted"},
        {test::DecidedRow(302, TLinkVerdict::Dead, "abuse"), 302, TStatusMeaning::Dead,
         "302 dead — taken down for abuse"},
        {test::DecidedRow(200, TLinkVerdict::Unavailable, "premium-only"), 200, TStatusMeaning::Unavailable,
         "200 unavailable — premium only"},
        {test::DecidedRow(403, TLinkVerdict::Blocked, "bot-check"), 403, TStatusMeaning::Blocked,
         "403 blocked — bot check"},
        {test::DecidedRow(200, TLinkVerdict::Suspect, "page-says-gone"), 200, TStatusMeaning::Suspect,
         "200 suspect — page says the file is gone"},
        {test::DecidedRow(200, TLinkVerdict::UnknownStatus, "page-not-recognised"), 200,
         TStatusMeaning::UnknownStatus, "200 unknown status — page not recognised"},
        {test::DecidedRow(200, TLinkVerdict::Ok, ""), 200, TStatusMeaning::Ok, "200 OK"},
        {test::DecidedRow(200, TLinkVerdict::Dead, "no-such-key"), 200, TStatusMeaning::Dead,
         "200 dead — no-such-key"},
        {[] {
             TLinkItem item = Unsupported(-1);
             item.Cause = TFailureCause::HostNotFound;
             return item;
         }(),
         std::nullopt, TStatusMeaning::UnknownStatus, "unknown status"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.text) + " from " + std::to_string(c.item.Result));
        const TRowStatus status = RowStatus(c.item);
        EXPECT_EQ(status.HttpCode, c.code);
        EXPECT_EQ(status.Meaning, c.meaning);
        EXPECT_EQ(status.Reason, c.item.Reason);
        EXPECT_EQ(RowStatusText(status, 10), c.text);
    }
}

TEST(RowStatus, TimeOutWithoutAKnownLimitLeavesTheSecondsOut) {
    EXPECT_EQ(RowStatusText({std::nullopt, TStatusMeaning::TimedOut, {}}, 0), "timed out");
    EXPECT_EQ(RowStatusText({std::nullopt, TStatusMeaning::TimedOut, {}}, 30), "timed out (30 s)");
}

} // namespace
} // namespace bvlc
