#include "core/check/hosters/hoster_rule_loading.h"
#include "core/platform/data_folder.h"
#include "core/platform/maker_site.h"
#include "core/settings/registry.h"
#include "core/settings/registry_keys.h"
#include "gui/app/window/hoster_rules_loader.h"
#include "gui/support/url_capture.h"
#include "main_window_fixture.h"

#include <QProgressBar>

#include <QHelpEvent>
#include <QTest>
#include <QToolTip>

#include <filesystem>
#include <fstream>
#include <string>

namespace bvlc::test {
namespace {

class StatusBarTest : public MainWindowTest {};

TEST_F(StatusBarTest, LeftClickOnTheNoticeOpensTheMakersSiteInTheWindowsLanguage) {
    UrlCapture browser;
    QWidget* notice = statusBar().makerNotice();
    QTest::mouseClick(notice, Qt::RightButton);
    // The panel's left edge is its border with the icon panel: only clicks strictly inside count.
    QTest::mouseClick(notice, Qt::LeftButton, {}, QPoint(0, notice->height() / 2));
    EXPECT_TRUE(browser.opened.empty());
    QTest::mouseClick(notice, Qt::LeftButton);
    regWriteInteger(reg::SettingsKey, "LanguageID", 7);
    recreateWindow();
    QTest::mouseClick(statusBar().makerNotice(), Qt::LeftButton);
    ASSERT_EQ(browser.opened.size(), 2);
    EXPECT_EQ(browser.opened[0].toString().toStdString(), MakerHomePageEnglish);
    EXPECT_EQ(browser.opened[1].toString().toStdString(), MakerHomePageGerman);
    EXPECT_NE(statusBar().makerNotice()->text().indexOf(QString::fromUtf8(MakerHost.data())), -1);
}

TEST_F(StatusBarTest, HintOverTheIconAsksTheConnectivityAfresh) {
    ConnectivityPanel* icon = statusBar().connectivity();
    ASSERT_TRUE(icon->hintText);
    EXPECT_EQ(icon->hintText(), QStringLiteral("Internet available"));
    m_internet = false; // no timer tick in between: the hint still asks afresh
    EXPECT_EQ(icon->hintText(), QStringLiteral("Internet not available"));
    EXPECT_TRUE(icon->internet()); // the icon keeps the state of the last tick
    QHelpEvent help(QEvent::ToolTip, icon->rect().center(), icon->mapToGlobal(icon->rect().center()));
    QApplication::sendEvent(icon, &help);
    EXPECT_EQ(QToolTip::text(), QStringLiteral("Internet not available"));
}

TEST_F(StatusBarTest, ProgressShowsVisitedRowsOfTheRun) {
    statusBar().showProgress(3, 10);
    EXPECT_EQ(statusBar().progressText()->text(), QStringLiteral("3 / 10"));
    EXPECT_TRUE(statusBar().progress()->isVisible());
    statusBar().showProgress(0, -1);
    EXPECT_FALSE(statusBar().progress()->isVisible());
}

// The user's rule files are read beside the window: a broken 4 MB file neither holds the window
// back nor grows the status bar, which names the file and the place in one short line.
TEST_F(StatusBarTest, UserRulesAreReadBesideTheWindowAndAFaultFitsTheStatusBar) {
    const std::filesystem::path folder = userRulesFolder(appDataPathIn(getAppDataFolder()));
    std::filesystem::create_directories(folder);
    std::ofstream(folder / "big.json")
        << R"({"format": 1, "hosters": [{"name": ")" << std::string(4'000'000, 'a');
    std::ofstream(folder / "mine.json")
        << R"({"format": 1, "hosters": [{"name": "Mine", "hosts": ["mine.example"], "rules": [{"when": {}, "then": "ok"}]}]})";
    const int barHeight = statusBar().sizeHint().height();
    recreateWindow();
    auto* loader = child<HosterRulesLoader>("hosterRulesLoader");
    ASSERT_NE(loader, nullptr);
    if (!loader->isDone()) {
        QSignalSpy loaded(loader, &HosterRulesLoader::loaded);
        ASSERT_TRUE(loaded.wait());
    }
    EXPECT_NE(currentHosterRules()->findForHost("mine.example"), nullptr);
    const QString message = statusBar().message()->text();
    EXPECT_TRUE(message.contains(QStringLiteral("big.json: line 1, column ")))
        << message.left(300).toStdString();
    EXPECT_LE(message.size(), 300) << message.left(400).toStdString();
    EXPECT_FALSE(message.contains(QLatin1Char('\n')));
    QApplication::processEvents();
    EXPECT_LE(statusBar().sizeHint().height(), barHeight);
    EXPECT_LE(window().minimumSizeHint().width(), window().width());
    std::filesystem::remove_all(folder);
}

// However long or many-lined a message is, the bar keeps one line of a bounded length.
TEST_F(StatusBarTest, ALongMessageIsOneShortLine) {
    const int barHeight = statusBar().sizeHint().height();
    statusBar().showMessage(QString(100'000, QLatin1Char('x')) + QStringLiteral("\nsecond line"));
    const QString shown = statusBar().message()->text();
    EXPECT_LE(shown.size(), 300);
    EXPECT_TRUE(shown.endsWith(QChar(0x2026)));
    EXPECT_FALSE(shown.contains(QLatin1Char('\n')));
    EXPECT_LE(statusBar().sizeHint().height(), barHeight);
    EXPECT_LE(window().minimumSizeHint().width(), window().width());
}

} // namespace
} // namespace bvlc::test
