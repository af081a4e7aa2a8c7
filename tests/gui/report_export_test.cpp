#include "core/report/headless_chromium.h"
#include "core/report/markdown_report.h"
#include "core/settings/app_data_path.h"
#include "gui/app/window/report_choice.h"
#include "gui/main_window_fixture.h"
#include "support/file_text.h"

#include <QAction>
#include <QMenu>

#include <cstdlib>
#include <filesystem>
#include <regex>

namespace bvlc::test {
namespace {

TEST(ReportChoice, TheNameDecidesAndTheFilterFillsIn) {
    struct Case {
        const char* chosen;
        ReportFormat filter;
        const char* path;
        ReportFormat format;
    };
    const Case cases[] = {
        {"/tmp/r.html", ReportFormat::Junit, "/tmp/r.html", ReportFormat::Html},
        {"/tmp/r.HTM", ReportFormat::Markdown, "/tmp/r.HTM", ReportFormat::Html},
        {"/tmp/r.md", ReportFormat::Html, "/tmp/r.md", ReportFormat::Markdown},
        {"/tmp/r.xml", ReportFormat::Html, "/tmp/r.xml", ReportFormat::Junit},
        {"/tmp/r", ReportFormat::Html, "/tmp/r.html", ReportFormat::Html},
        {"/tmp/r", ReportFormat::Junit, "/tmp/r.xml", ReportFormat::Junit},
        {"/tmp/r.txt", ReportFormat::Markdown, "/tmp/r.txt.md", ReportFormat::Markdown},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.chosen);
        const ReportChoice choice = reportChoiceFor(QString::fromLatin1(c.chosen), c.filter);
        EXPECT_EQ(choice.path, QString::fromLatin1(c.path));
        EXPECT_EQ(choice.format, c.format);
    }
}

class ReportExportTest : public MainWindowTest {
protected:
    std::filesystem::path folder() {
        const auto path = std::filesystem::path(prepareAppDataPath()) / "reports";
        std::filesystem::create_directories(path);
        return path;
    }
};

TEST_F(ReportExportTest, TheFileMenuOffersTheReportOnceThereAreLinks) {
    QAction* action = child<QAction>("exportReportAction");
    ASSERT_NE(action, nullptr);
    EXPECT_TRUE(child<QMenu>("fileMenu")->actions().contains(action));
    EXPECT_FALSE(action->isEnabled());
    addCheckedLinks();
    EXPECT_TRUE(action->isEnabled());
}

TEST_F(ReportExportTest, WritesTheReportOfTheListOrSaysWhyNot) {
    addCheckedLinks();
    const auto markdown = folder() / "r.md";
    ASSERT_TRUE(window().exportReportTo(QString::fromStdString(markdown.string()), ReportFormat::Markdown));
    EXPECT_EQ(readWholeFile(markdown), markdownReport(model().rows()));
    const auto nowhere = folder() / "missing" / "r.html";
    EXPECT_FALSE(window().exportReportTo(QString::fromStdString(nowhere.string()), ReportFormat::Html));
    EXPECT_FALSE(std::filesystem::exists(nowhere.parent_path()));
}

// The window's HTML report as a browser shows it: its counts are the list's.
TEST_F(ReportExportTest, TheHtmlReportOpensInABrowserWithTheListsCounts) {
    addCheckedLinks();
    const auto page = folder() / "r.html";
    ASSERT_TRUE(window().exportReportTo(QString::fromStdString(page.string()), ReportFormat::Html));
    auto browser = HeadlessChromium::find(folder());
    if (!browser)
        GTEST_SKIP() << "chromium is not installed (Debian: chromium); the page is not checked in a browser";
    const std::string dom = browser->dumpDom(page);
    ASSERT_NE(dom.find("data-ready=\"yes\""), std::string::npos) << browser->lastErrors();
    std::vector<std::string> counts;
    const std::regex count(R"re(<li data-verdict="([a-z-]+)"><span[^>]*></span><b>(\d+)</b>)re");
    for (auto it = std::sregex_iterator(dom.begin(), dom.end(), count); it != std::sregex_iterator(); ++it)
        counts.push_back((*it)[1].str() + " " + (*it)[2].str());
    EXPECT_EQ(counts, (std::vector<std::string>{"dead 2", "server-error 1", "unchecked 1", "ok 1"}));
    EXPECT_NE(dom.find("5 of 5 links shown"), std::string::npos);
    EXPECT_NE(dom.find("Change since the check before"), std::string::npos) << "the window keeps history";
    // For a look at the window's report by eye.
    if (const char* picture = std::getenv("BVLC_WINDOW_REPORT_SCREENSHOT")) {
        EXPECT_TRUE(browser->screenshot(page, picture, 1200, 800)) << browser->lastErrors();
    }
}

} // namespace
} // namespace bvlc::test
