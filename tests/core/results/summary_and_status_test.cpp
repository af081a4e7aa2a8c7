#include "core/check/verdict/status_meaning.h"
#include "core/results/summary_counts.h"
#include "results_rows.h"

#include <gtest/gtest.h>

namespace bvlc {
namespace {

LinkItem unsupported(std::int32_t result) {
    LinkItem item = test::resultRow("https://u.example/", result);
    item.unsupported = true;
    return item;
}

const std::vector<LinkItem>& mixedRows() {
    static const std::vector<LinkItem> Rows = {
        test::resultRow("a", 200),
        test::resultRow("b", 206),
        test::resultRow("c", 404),
        test::resultRow("d", 500),
        test::resultRow("e", -1),
        test::resultRow("f", 302),
        test::resultRow("g", 429),
        test::resultRow("h", 503, FailureCause::RateLimited),
        test::resultRow("i", 0),
        unsupported(200),
        unsupported(0),
    };
    return Rows;
}

TEST(SummaryCounts, CountsEachVerdictUnderItsHeading) {
    SummaryCounts expected;
    expected.ok = 2;
    expected.dead = 1;
    expected.errors = 2;        // failed checks: 500 and -1
    expected.notRecognised = 2; // answers it cannot read: 302, and 200 on an unsupported host
    expected.tryLater = 2;
    expected.unchecked = 2;
    const SummaryCounts counts = countSummary(mixedRows());
    EXPECT_EQ(counts, expected);
    EXPECT_EQ(counts.total(), static_cast<std::int64_t>(mixedRows().size()));
    EXPECT_EQ(summaryText(counts), "2 OK · 1 dead · 2 not recognised · 2 errors · 2 try later · 2 unchecked");
    EXPECT_EQ(summaryText(SummaryCounts{}), "0 OK · 0 dead · 0 errors · 0 try later · 0 unchecked");
    SummaryCounts one;
    one.add(test::resultRow("x", 500));
    EXPECT_EQ(summaryText(one), "0 OK · 0 dead · 1 error · 0 try later · 0 unchecked");
}

TEST(SummaryCounts, DecidedVerdictsHaveTheirHeadings) {
    std::vector<LinkItem> rows = mixedRows();
    rows.push_back(test::decidedRow(200, LinkVerdict::Unavailable, "premium-only"));
    rows.push_back(test::decidedRow(200, LinkVerdict::Unavailable, "private"));
    rows.push_back(test::decidedRow(200, LinkVerdict::Suspect, "page-says-gone"));
    rows.push_back(test::decidedRow(403, LinkVerdict::Blocked, "bot-check"));
    rows.push_back(test::decidedRow(200, LinkVerdict::Dead, "deleted"));
    const SummaryCounts counts = countSummary(rows);
    EXPECT_EQ(counts.unavailable, 2);
    EXPECT_EQ(counts.suspect, 1);
    EXPECT_EQ(counts.tryLater, 3) << "a bot check is asked again, like a rate limit";
    EXPECT_EQ(counts.dead, 2);
    EXPECT_EQ(counts.total(), static_cast<std::int64_t>(rows.size()));
    EXPECT_EQ(counts.notOk(), counts.total() - counts.ok - counts.unchecked);
    EXPECT_EQ(summaryText(counts), "2 OK · 2 dead · 2 unavailable · 1 suspect · 2 not recognised · 2 errors "
                                   "· 3 try later · 2 unchecked");
}

TEST(SummaryCounts, FollowsRowChangesLikeARecount) {
    std::vector<LinkItem> rows = mixedRows();
    SummaryCounts counts = countSummary(rows);
    const auto change = [&](std::size_t index, LinkItem now) {
        counts.remove(rows[index]);
        rows[index] = std::move(now);
        counts.add(rows[index]);
    };
    change(8, test::resultRow("i", 200));
    change(2, test::resultRow("c", -3, FailureCause::ConnectionRefused));
    change(6, test::resultRow("g", 0));
    counts.remove(rows.back());
    rows.pop_back();
    EXPECT_EQ(counts, countSummary(rows));
    EXPECT_EQ(counts.ok, 3);
    EXPECT_EQ(counts.dead, 0);
}

TEST(RowStatus, SaysWhatTheVerdictAndTheCauseMean) {
    struct Case {
        LinkItem item;
        std::optional<std::int32_t> code;
        StatusMeaning meaning;
        std::string_view text;
    };
    const Case cases[] = {
        {test::resultRow("", 200), 200, StatusMeaning::Ok, "200 OK"},
        {test::resultRow("", 404), 404, StatusMeaning::Dead, "404 dead"},
        {test::resultRow("", 500), 500, StatusMeaning::ServerError, "500 server error"},
        {test::resultRow("", 429), 429, StatusMeaning::TryLater, "429 try later"},
        {test::resultRow("", 503, FailureCause::RateLimited), 503, StatusMeaning::TryLater, "503 try later"},
        {test::resultRow("", 0), std::nullopt, StatusMeaning::Unchecked, "unchecked"},
        {test::resultRow("", 302), 302, StatusMeaning::UnknownStatus, "302 unknown status"},
        {unsupported(200), 200, StatusMeaning::UnknownStatus, "200 unknown status"},
        {unsupported(0), std::nullopt, StatusMeaning::Unchecked, "unchecked"},
        // A cause tells apart what the verdict lumps together.
        {test::resultRow("", -1, FailureCause::TimedOut), std::nullopt, StatusMeaning::TimedOut,
         "timed out (10 s)"},
        {test::resultRow("", -3, FailureCause::TimedOut), std::nullopt, StatusMeaning::TimedOut,
         "timed out (10 s)"},
        {test::resultRow("", -3, FailureCause::ConnectionRefused), std::nullopt,
         StatusMeaning::ConnectionRefused, "connection refused"},
        {test::resultRow("", -1, FailureCause::HostNotFound), std::nullopt, StatusMeaning::HostNotFound,
         "host not found"},
        {test::resultRow("", -1, FailureCause::TlsCertificate), std::nullopt, StatusMeaning::TlsCertificate,
         "TLS: certificate not trusted"},
        {test::resultRow("", -1, FailureCause::TlsFailure), std::nullopt, StatusMeaning::TlsFailure,
         "TLS: secure connection failed"},
        {test::resultRow("", 301, FailureCause::TooManyRedirects), 301, StatusMeaning::TooManyRedirects,
         "301 too many redirects"},
        {test::resultRow("", -1, FailureCause::ConnectionFailed), std::nullopt,
         StatusMeaning::ConnectionFailed, "connection failed"},
        {test::resultRow("", -3, FailureCause::ConnectionClosed), std::nullopt,
         StatusMeaning::ConnectionClosed, "connection closed"},
        {test::resultRow("", -4, FailureCause::BadAnswer), std::nullopt, StatusMeaning::BadAnswer,
         "bad answer"},
        {test::resultRow("", -2, FailureCause::InvalidLink), std::nullopt, StatusMeaning::InvalidLink,
         "not a valid link"},
        // Rows without a usable cause keep their verdict's words.
        {test::resultRow("", -1), std::nullopt, StatusMeaning::TimedOut, "timed out (10 s)"},
        {test::resultRow("", -3), std::nullopt, StatusMeaning::ServerError, "server error"},
        {test::resultRow("", -3, FailureCause::Other), std::nullopt, StatusMeaning::ServerError,
         "server error"},
        // The verdict rules come first: a stale cause does not override an answer.
        {test::resultRow("", 200, FailureCause::TimedOut), 200, StatusMeaning::Ok, "200 OK"},
        {test::resultRow("", 404, FailureCause::ConnectionClosed), 404, StatusMeaning::Dead, "404 dead"},
        // A hoster's rules decide, and their reason follows the verdict's words; the status that
        // went before the rules is no part of them.
        {test::decidedRow(200, LinkVerdict::Dead, "deleted"), std::nullopt, StatusMeaning::Dead,
         "dead — deleted"},
        {test::decidedRow(302, LinkVerdict::Dead, "abuse"), std::nullopt, StatusMeaning::Dead,
         "dead — taken down for abuse"},
        {test::decidedRow(200, LinkVerdict::Unavailable, "premium-only"), std::nullopt,
         StatusMeaning::Unavailable, "unavailable — premium only"},
        {test::decidedRow(403, LinkVerdict::Blocked, "bot-check"), std::nullopt, StatusMeaning::Blocked,
         "blocked — bot check"},
        {test::decidedRow(200, LinkVerdict::Suspect, "page-says-gone"), std::nullopt, StatusMeaning::Suspect,
         "suspect — page says the file is gone"},
        {test::decidedRow(200, LinkVerdict::UnknownStatus, "page-not-recognised"), std::nullopt,
         StatusMeaning::UnknownStatus, "unknown status — page not recognised"},
        {test::decidedRow(200, LinkVerdict::Ok, ""), std::nullopt, StatusMeaning::Ok, "OK"},
        {test::decidedRow(200, LinkVerdict::Dead, "no-such-key"), std::nullopt, StatusMeaning::Dead,
         "dead — no-such-key"},
        // A plain answer's code stays, and so does its reason.
        {[] {
             LinkItem item = test::resultRow("", 401);
             item.reason = "login-required";
             return item;
         }(),
         401, StatusMeaning::Unavailable, "401 unavailable — login required"},
        {test::resultRow("", 999), 999, StatusMeaning::UnknownStatus, "999 unknown status"},
        // A header rule made the 204 a 404: the words say dead, the evidence what the server sent.
        {[] {
             LinkItem item = test::resultRow("", 404);
             item.httpStatus = 204;
             return item;
         }(),
         std::nullopt, StatusMeaning::Dead, "dead"},
        {[] {
             LinkItem item = unsupported(-1);
             item.cause = FailureCause::HostNotFound;
             return item;
         }(),
         std::nullopt, StatusMeaning::UnknownStatus, "unknown status"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.text) + " from " + std::to_string(c.item.result));
        const RowStatus status = rowStatus(c.item);
        EXPECT_EQ(status.httpCode, c.code);
        EXPECT_EQ(status.meaning, c.meaning);
        EXPECT_EQ(status.reason, c.item.reason);
        EXPECT_EQ(rowStatusText(status, 10), c.text);
    }
}

TEST(RowStatus, TimeOutWithoutAKnownLimitLeavesTheSecondsOut) {
    EXPECT_EQ(rowStatusText({std::nullopt, StatusMeaning::TimedOut, {}}, 0), "timed out");
    EXPECT_EQ(rowStatusText({std::nullopt, StatusMeaning::TimedOut, {}}, 30), "timed out (30 s)");
}

} // namespace
} // namespace bvlc
