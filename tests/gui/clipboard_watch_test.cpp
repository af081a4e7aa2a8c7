#include "core/settings/settings_table.h"
#include "main_window_fixture.h"
#include "support/child_process.h"

#include <unistd.h>

#include <QGuiApplication>
#include <QSignalSpy>

#include <fstream>

namespace bvlc::test {
namespace {

using ClipboardWatchTest = MainWindowTest;

QString message(LinkStatusBar& bar) {
    return bar.currentMessage();
}

// Off by default; when on, the program's own Copy and Cut add nothing, though the clipboard holds links.
TEST_F(ClipboardWatchTest, IsOffByDefaultAndTheProgramsOwnCopiesAddNothing) {
    EXPECT_FALSE(action("watchClipboardAction").isChecked());
    EXPECT_FALSE(readSetting(setting::WatchClipboard));
    QGuiApplication::clipboard()->setText(QStringLiteral("https://a.example/f/1"));
    QApplication::processEvents();
    EXPECT_EQ(model().rowCount(), 0) << "not watched";

    action("watchClipboardAction").trigger();
    EXPECT_TRUE(readSetting(setting::WatchClipboard));
    window().addLinksFromText(QStringLiteral("https://a.example/f/2\nhttps://a.example/f/3\n"));
    selectRows({0, 1});
    action("cutAction").trigger();
    QApplication::processEvents();
    EXPECT_EQ(model().rowCount(), 0) << "what was cut stays out";
    EXPECT_TRUE(QGuiApplication::clipboard()->text().contains(QStringLiteral("https://a.example/f/2")));

    recreateWindow();
    EXPECT_TRUE(action("watchClipboardAction").isChecked()) << "the choice is kept";
}

// The real thing on an X server (the clipboard_under_xvfb test): xclip, another client, owns the
// clipboard with text that holds links; the window takes them as they are copied.
TEST_F(ClipboardWatchTest, TextCopiedInAnotherProgramArrivesAsRows) {
    if (QGuiApplication::platformName() != QStringLiteral("xcb"))
        GTEST_SKIP() << "needs an X server: runs as clipboard_under_xvfb";
    action("watchClipboardAction").trigger();
    const std::string file = (m_environment.root() / "copied.txt").string();
    std::ofstream(file)
        << "Part 1: https://files.example/f/a.part1.rar\nPart 2 https://files.example/f/a.part2.rar\n";
    QSignalSpy taken(&window(), &MainWindow::clipboardTaken);
    ChildProcess xclip([&file] {
        execlp("xclip", "xclip", "-quiet", "-selection", "clipboard", "-in", file.c_str(),
               static_cast<char*>(nullptr));
        return 127;
    });
    ASSERT_TRUE(taken.wait(20000)) << "xclip is missing? scripts/install-deps.sh installs it";
    EXPECT_EQ(links(), (QStringList{QStringLiteral("https://files.example/f/a.part1.rar"),
                                    QStringLiteral("https://files.example/f/a.part2.rar")}));
    EXPECT_EQ(message(statusBar()), QStringLiteral("Copied: 2 links added, 0 already in the list"));

    // Copying in the window takes the clipboard from xclip (which ends) and adds nothing.
    selectRows({0});
    action("copyAction").trigger();
    EXPECT_EQ(xclip.wait(std::chrono::seconds(20)), std::optional<int>(0));
    QApplication::processEvents();
    EXPECT_EQ(model().rowCount(), 2);
    EXPECT_EQ(taken.count(), 1);
}

} // namespace
} // namespace bvlc::test
