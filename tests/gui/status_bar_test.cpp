/*
 * Clicks, hovers and calls the status bar of a real main window and checks what the user would
 * see. UrlCapture collects the addresses that clicks open, and m_internet is the connectivity
 * answer a test can flip. The pointers taken from statusBar() belong to the current window and
 * must be fetched again after recreateWindow().
 */
#include "core/platform/maker_site.h"
#include "core/settings/registry.h"
#include "core/settings/registry_keys.h"
#include "gui/support/url_capture.h"
#include "main_window_fixture.h"

#include <QProgressBar>

#include <QHelpEvent>
#include <QTest>
#include <QToolTip>

namespace bvlc::test {
namespace {

class StatusBarTest : public MainWindowTest {};

TEST_F(StatusBarTest, LeftClickOnTheNoticeOpensTheMakersSiteInTheWindowsLanguage) {
    UrlCapture browser;
    QWidget* notice = statusBar().makerNotice();
    QTest::mouseClick(notice, Qt::RightButton);
    // The panel's left edge is its border with the icon panel: only clicks strictly inside count.
    QTest::mouseClick(notice, Qt::LeftButton, {}, QPoint(0, notice->height() / 2));
    // Neither the right click nor the click at x = 0 may have opened anything, so the total of two
    // below comes from the two plain left clicks.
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
    // sendEvent delivers before it returns, so the tooltip text can be read right away without
    // running the event loop.
    QApplication::sendEvent(icon, &help);
    EXPECT_EQ(QToolTip::text(), QStringLiteral("Internet not available"));
}

TEST_F(StatusBarTest, ProgressShowsVisitedRowsOfTheRun) {
    statusBar().showProgress(3, 10);
    EXPECT_EQ(statusBar().progressText()->text(), QStringLiteral("3 / 10"));
    EXPECT_TRUE(statusBar().progress()->isVisible());
    // A total of -1 means there is no progress to show and hides the bar.
    statusBar().showProgress(0, -1);
    EXPECT_FALSE(statusBar().progress()->isVisible());
}

} // namespace
} // namespace bvlc::test
