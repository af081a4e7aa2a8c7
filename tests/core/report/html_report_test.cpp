#include "core/check/verdict/status_meaning.h"
#include "core/report/html_report.h"

#include "core/report/host_chart.h"
#include "headless_chromium.h"
#include "report_rows.h"
#include "support/temp_environment.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

namespace bvlc {
namespace {

ReportFacts sampleFacts() {
    ReportFacts facts;
    facts.programVersion = "1.0.1";
    facts.checkedAt = test::reportTime();
    return facts;
}

// Every match of the pattern's first group, in page order.
std::vector<std::string> allOf(const std::string& text, const std::string& pattern) {
    std::vector<std::string> found;
    const std::regex expression(pattern);
    for (auto it = std::sregex_iterator(text.begin(), text.end(), expression); it != std::sregex_iterator();
         ++it)
        found.push_back((*it)[1].str());
    return found;
}

// The links of the table's rows, in the order the page shows them.
std::vector<std::string> tableLinks(const std::string& page) {
    return allOf(page, R"re(<td class="link" data-sort="([^"]*)")re");
}

using Strings = std::vector<std::string>;

TEST(HostChart, CountsEachHostsVerdictsAndSumsUpTheRest) {
    const std::vector<HostVerdicts> hosts = verdictsByHost(test::reportRows(), 3);
    ASSERT_EQ(hosts.size(), 3u);
    EXPECT_EQ(hosts[0].host, "files.example");
    EXPECT_EQ(hosts[0].total, 4u);
    EXPECT_EQ(hosts[0].counts[static_cast<std::size_t>(LinkVerdict::Dead)], 2u);
    EXPECT_EQ(hosts[0].counts[static_cast<std::size_t>(LinkVerdict::Ok)], 2u);
    EXPECT_EQ(hosts[1].host, "mirror.example");
    EXPECT_EQ(hosts[2].host, "other hosts") << "busy.example and slow.example share the last bar";
    EXPECT_EQ(hosts[2].total, 2u);
    EXPECT_EQ(verdictsByHost({}, 3).size(), 0u);
}

// Nothing on the page asks for anything: no source, style sheet or font from elsewhere, and a
// content policy that forbids it besides. Texts from servers stay text.
TEST(HtmlReport, IsOneFileThatFetchesNothing) {
    std::vector<LinkItem> rows = test::reportRows();
    rows[2].evidence = "<img src=x onerror=alert(1)>";
    const std::string page = htmlReport(rows, sampleFacts());
    for (const char* fetching : {" src=\"", "<img", "<link", "@import", "url(", "<iframe", "<object"})
        EXPECT_EQ(page.find(fetching), std::string::npos) << fetching;
    EXPECT_NE(page.find("default-src 'none'"), std::string::npos);
    EXPECT_NE(page.find("&lt;img src=x onerror=alert(1)&gt;"), std::string::npos);
    EXPECT_NE(
        page.find(
            "Brantevo Link Checker 1.0.1 \u00b7 built-in hoster rules \u00b7 checked 2026-12-16T13:41:24Z"),
        std::string::npos);
    EXPECT_EQ(page.find("Change since"), std::string::npos) << "only a stored list has a check before";
    ReportFacts packed = sampleFacts();
    packed.rulesVersion = "rule pack 12 of 2027-01-02";
    EXPECT_NE(
        htmlReport(rows, packed).find("1.0.1 \u00b7 hoster rules: rule pack 12 of 2027-01-02 \u00b7 checked"),
        std::string::npos);
}

TEST(HtmlReport, WithoutScriptTheTableListsEveryLinkWorstFirst) {
    const std::string page = htmlReport(test::reportRows(), sampleFacts());
    EXPECT_EQ(tableLinks(page),
              (Strings{"https://files.example/f/movie.part2.rar", "https://files.example/f/clip.mp4",
                       "http://mirror.example/a|b*c_d", "https://slow.example/x", "https://busy.example/y",
                       "https://files.example/f/movie.part1.rar", "https://mirror.example/old",
                       "https://files.example/f/readme.txt"}));
    EXPECT_NE(page.find("<span class=\"source\">links.txt:2:5</span>"), std::string::npos);
    EXPECT_NE(page.find("movie.rar part 1, incomplete"), std::string::npos) << "the package column";
}

TEST(HtmlReport, AStoredListShowsWhatTheCheckChanged) {
    std::vector<LinkItem> rows = test::reportRows();
    rows[1].history.checkedAt = test::reportTime();
    rows[1].history.previousVerdict = StatusMeaning::Ok;
    rows[1].history.verdictChangedAt = test::reportTime();
    ReportFacts facts = sampleFacts();
    facts.storedList = true;
    const std::string page = htmlReport(rows, facts);
    EXPECT_NE(page.find("Change since the check before"), std::string::npos);
    EXPECT_NE(page.find("<td class=\"change\">newly dead (was OK)</td>"), std::string::npos) << page;
}

class HtmlReportInChromium : public ::testing::Test {
protected:
    void SetUp() override {
        m_browser = test::HeadlessChromium::find(m_folder.root());
        if (!m_browser)
            GTEST_SKIP()
                << "chromium is not installed (Debian: chromium); the page is not checked in a browser";
        std::ofstream(m_page, std::ios::binary) << htmlReport(test::reportRows(), sampleFacts());
    }
    std::string dom(const std::string& fragment = {}) {
        const std::string page = m_browser->dumpDom(m_page, fragment);
        EXPECT_NE(page.find("data-ready=\"yes\""), std::string::npos) << "the script ran\n"
                                                                      << m_browser->lastErrors();
        return page;
    }

    test::TempEnvironment m_folder;
    std::filesystem::path m_page = m_folder.root() / "report.html";
    std::optional<test::HeadlessChromium> m_browser;
};

// What a reader sees once the browser has built the page: the counts, one bar per host with a
// segment per verdict, and the script's line under the filter.
TEST_F(HtmlReportInChromium, ShowsTheCountsAndABarPerHost) {
    const std::string page = dom();
    EXPECT_EQ(allOf(page, R"re(<li data-verdict="([a-z-]+)"><span class="swatch[^>]*></span><b>\d+</b>)re"),
              (Strings{"dead", "server-error", "try-later", "ok"}));
    EXPECT_EQ(allOf(page, R"re(<li data-verdict="dead"><span[^>]*></span><b>(\d+)</b>)re"), Strings{"2"});
    EXPECT_EQ(allOf(page, R"re(<li data-verdict="ok"><span[^>]*></span><b>(\d+)</b>)re"), Strings{"3"});
    EXPECT_EQ(allOf(page, R"re(<li data-verdict="server-error"><span[^>]*></span><b>(\d+)</b>)re"),
              Strings{"2"})
        << "a time-out counts as a server error, as in the window's summary";
    EXPECT_EQ(allOf(page, R"re(<g class="bar" data-host="([^"]+)")re"),
              (Strings{"files.example", "mirror.example", "busy.example", "slow.example"}));
    EXPECT_EQ(allOf(page, R"re(<g class="bar" data-host="files.example" data-total="(\d+)")re"),
              Strings{"4"});
    const std::string filesBar =
        page.substr(page.find("data-host=\"files.example\""),
                    page.find("data-host=\"mirror.example\"") - page.find("data-host=\"files.example\""));
    EXPECT_EQ(allOf(filesBar, R"re(class="segment" data-verdict="([a-z-]+)")re"), (Strings{"dead", "ok"}));
    EXPECT_EQ(allOf(filesBar, R"re(class="segment" data-verdict="[a-z-]+" data-count="(\d+)")re"),
              (Strings{"2", "2"}));
    EXPECT_NE(page.find("8 of 8 links shown"), std::string::npos);
    // scripts/report-screenshot.sh asks for the picture in docs/ this way.
    if (const char* picture = std::getenv("BVLC_REPORT_SCREENSHOT")) {
        EXPECT_TRUE(m_browser->screenshot(m_page, picture, 1200, 1100)) << m_browser->lastErrors();
    }
}

// A sort and a filter as the page's address asks for them, the way a click on a column head
// or a choice in the filter leaves them there.
TEST_F(HtmlReportInChromium, SortsByAColumnAndFiltersByVerdict) {
    const Strings bySize = tableLinks(dom("#sort=size&order=desc"));
    ASSERT_EQ(bySize.size(), 8u);
    EXPECT_EQ(Strings(bySize.begin(), bySize.begin() + 3),
              (Strings{"https://files.example/f/movie.part1.rar", "https://files.example/f/readme.txt",
                       "https://mirror.example/old"}));
    const std::string dead = dom("#verdict=dead");
    EXPECT_NE(dead.find("2 of 8 links shown"), std::string::npos);
    EXPECT_EQ(allOf(dead, R"re(<tr data-row="\d+" data-verdict="([a-z-]+)">)re").size(), 2u)
        << "the others are hidden";
}

} // namespace
} // namespace bvlc
