#include "core/check/hosters/hoster_rule_loading.h"
#include "core/platform/data_folder.h"
#include "core/platform/maker_site.h"
#include "core/settings/registry.h"
#include "core/settings/registry_keys.h"
#include "gui/app/window/hoster_rules_loader.h"
#include "gui/support/url_capture.h"
#include "main_window_fixture.h"

#include <QProgressBar>

#include <cstdio>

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

// Whether a visible field of the status bar lies wholly inside the window.
bool insideTheWindow(const QWidget& field, const QWidget& window) {
    const QRect shown(field.mapTo(&window, QPoint(0, 0)), field.size());
    return window.rect().contains(shown);
}

// On a narrow window a very long message is cut with "…" and said whole in its hint; the summary
// keeps its whole words; the maker's notice shortens or leaves, and comes back with the room.
TEST_F(StatusBarTest, ALongMessageOnANarrowWindowStaysInsideItAndItsHintSaysItWhole) {
    addCheckedLinks();
    const int wide = window().width();
    const QString longMessage =
        QStringLiteral("Hoster rules skipped: /home/someone/.local/share/Brantevo/BvLC/hoster-rules/"
                       "my-own-rules-for-the-forum-hosts.json: line 12, column 7: unknown reason key "
                       "\"gone-for-good\" (see the list of reasons in the manual)");
    ASSERT_LT(longMessage.size(), 300) << "the line itself is not shortened";
    for (int narrow : {700, 520, 380}) {
        SCOPED_TRACE(narrow);
        window().resize(narrow, window().height());
        statusBar().showMessage(longMessage);
        for (int i = 0; i < 3; ++i)
            QApplication::processEvents();
        ElidedLabel& message = *statusBar().message();
        ASSERT_TRUE(message.isVisible());
        EXPECT_EQ(message.text(), longMessage);
        EXPECT_TRUE(message.isCut());
        EXPECT_LT(message.width(), message.wholeWidth());
        EXPECT_EQ(message.toolTip(), longMessage);
        const QList<QWidget*> fields = statusBar()
                                           .findChildren<QWidget*>(QStringLiteral("statusFields"))
                                           .value(0)
                                           ->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
        for (QWidget* field : fields) {
            if (!field->isVisible() || field->width() == 0)
                continue;
            SCOPED_TRACE(field->objectName().toStdString());
            EXPECT_TRUE(insideTheWindow(*field, window()));
            for (QWidget* other : fields) {
                if (other != field && other->isVisible() && other->width() > 0) {
                    EXPECT_FALSE(field->geometry().intersects(other->geometry()))
                        << other->objectName().toStdString();
                }
            }
        }
        // What gives way, in turn: the message down to a few words, the notice to its host, the
        // notice altogether, and only then the summary, said whole in its hint.
        ElidedLabel& summary = *statusBar().summary();
        MakerNoticePanel& notice = *statusBar().makerNotice();
        ASSERT_TRUE(summary.isVisible());
        if (narrow == 700) {
            EXPECT_FALSE(summary.isCut()) << "the summary keeps its words";
            EXPECT_TRUE(summary.toolTip().isEmpty());
        }
        if (summary.isCut()) {
            EXPECT_EQ(summary.toolTip(), summary.text());
            EXPECT_FALSE(notice.isVisible());
            EXPECT_LE(message.width(), message.fontMetrics().averageCharWidth() * 12 + 1);
        }
        if (notice.isVisible() && notice.text() != QStringLiteral("Freeware by www.brantevo.com")) {
            EXPECT_EQ(notice.text(), QStringLiteral("www.brantevo.com"));
        }
        std::printf("[   FIGURE ] window %d px: message %d of %d px, summary %d of %d px, notice %s\n",
                    narrow, message.width(), message.wholeWidth(), summary.width(), summary.wholeWidth(),
                    notice.isVisible() ? qPrintable(notice.text()) : "gone");
    }
    statusBar().clearMessage();
    window().resize(wide, window().height());
    for (int i = 0; i < 3; ++i)
        QApplication::processEvents();
    EXPECT_TRUE(statusBar().makerNotice()->isVisible());
    EXPECT_EQ(statusBar().makerNotice()->text(), QStringLiteral("Freeware by www.brantevo.com"));
    EXPECT_FALSE(statusBar().summary()->isCut());
}

} // namespace
} // namespace bvlc::test
