// Closing the window while a list has a schedule leaves the program in the tray, asked once,
// where the desktop offers a tray (the test says it does; offscreen has none).
#include "core/settings/settings_table.h"
#include "core/settings/tray_closing.h"
#include "gui/app/desktop/tray_presence.h"
#include "gui/ui/modal_helper.h"
#include "main_window_fixture.h"

#include <QAbstractButton>
#include <QMessageBox>
#include <QSignalSpy>

namespace bvlc::test {
namespace {

class TrayClosingTest : public MainWindowTest {
protected:
    void SetUp() override {
        setTrayQuery([] { return true; });
        MainWindowTest::SetUp();
    }
    void TearDown() override {
        MainWindowTest::TearDown();
        setTrayQuery({});
    }
    void answerTrayQuestion(QMessageBox::StandardButton answer, int& asked) {
        whenModalShows<QMessageBox>([answer, &asked](QMessageBox* question) {
            ASSERT_NE(question, nullptr);
            EXPECT_EQ(question->objectName(), QStringLiteral("trayQuestion"));
            ++asked;
            question->button(answer)->click();
        });
    }
};

TEST_F(TrayClosingTest, WithoutAScheduleClosingEndsTheProgramAsEver) {
    EXPECT_TRUE(window().close());
    EXPECT_EQ(readSetting(setting::CloseToTray), 0) << "nothing was asked";
}

TEST_F(TrayClosingTest, WithAScheduleTheFirstCloseAsksAndTheAnswerHolds) {
    window().setListSchedule(0, ListSchedule::Weekly);
    int asked = 0;
    answerTrayQuestion(QMessageBox::Yes, asked);
    QSignalSpy gone(&window(), &MainWindow::closedInTray);
    EXPECT_FALSE(window().close()) << "the window went to the tray";
    EXPECT_EQ(asked, 1);
    EXPECT_TRUE(window().isInTray());
    EXPECT_EQ(readSetting(setting::CloseToTray), static_cast<int>(TrayClosing::StayInTray));
    EXPECT_TRUE(child<TrayPresence>("trayPresence")->toolTip().contains(QStringLiteral("Links: 0 OK")));

    // The tray brings it back; closing again asks nothing.
    child<QAction>("trayShowAction")->trigger();
    EXPECT_TRUE(window().isVisible());
    EXPECT_FALSE(window().isInTray());
    EXPECT_FALSE(window().close());
    EXPECT_EQ(asked, 1);
    EXPECT_TRUE(window().isInTray());

    // Quit in the tray's menu ends it, and whoever runs the loop learns it.
    child<QAction>("trayQuitAction")->trigger();
    EXPECT_EQ(gone.count(), 1);
    EXPECT_FALSE(window().isInTray());
}

TEST_F(TrayClosingTest, AnsweredNoClosingEndsTheProgramAndFileQuitAlwaysDoes) {
    window().setListSchedule(0, ListSchedule::Daily);
    int asked = 0;
    answerTrayQuestion(QMessageBox::No, asked);
    EXPECT_TRUE(window().close());
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(readSetting(setting::CloseToTray), static_cast<int>(TrayClosing::Quit));

    writeSetting(setting::CloseToTray, static_cast<int>(TrayClosing::StayInTray));
    recreateWindow();
    action("closeAction").trigger(); // File → Quit
    EXPECT_FALSE(window().isVisible());
    EXPECT_FALSE(window().isInTray());

    // A quit signal ends the program even from the tray.
    recreateWindow();
    EXPECT_FALSE(window().close());
    ASSERT_TRUE(window().isInTray());
    QSignalSpy gone(&window(), &MainWindow::closedInTray);
    window().closeQuietly();
    EXPECT_EQ(gone.count(), 1);
    EXPECT_FALSE(window().isInTray());
}

} // namespace
} // namespace bvlc::test
