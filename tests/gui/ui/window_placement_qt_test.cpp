#include "gui/ui/window_placement_qt.h"

#include "core/settings/registry.h"
#include "core/settings/registry_keys.h"
#include "support/temp_environment.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <gtest/gtest.h>

namespace bvlc {
namespace {

void store(const char* name, std::int32_t value) {
    regWriteInteger(reg::PositionsKey, name, value);
}

TEST(WindowPlacementQt, DesktopIsTheBoundingRectangleOfAllScreens) {
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    const DesktopRect desktop = virtualDesktopRect();
    EXPECT_EQ(desktop.left, screen.left());
    EXPECT_EQ(desktop.right, screen.left() + screen.width());
    EXPECT_EQ(desktop.bottom, screen.top() + screen.height());
}

TEST(WindowPlacementQt, RestorePullsAnOffDesktopWindowBack) {
    test::TempEnvironment env;
    store("MainForm_Top", -300);
    store("MainForm_Left", 50000);
    store("MainForm_Width", 500);
    store("MainForm_Height", 350);
    QWidget window;
    restoreWindowPlacement(window);
    const DesktopRect desktop = virtualDesktopRect();
    EXPECT_EQ(window.frameGeometry().top(), desktop.top);
    EXPECT_EQ(window.frameGeometry().left(), desktop.right - 500);
    EXPECT_EQ(window.frameGeometry().size(), QSize(500, 350));
    EXPECT_FALSE(window.isMaximized());
}

TEST(WindowPlacementQt, MissingValuesKeepTheDesignedBounds) {
    test::TempEnvironment env;
    store("MainForm_Left", 40);
    QWidget window;
    window.setGeometry(10, 70, 420, 310);
    restoreWindowPlacement(window);
    EXPECT_EQ(window.geometry(), QRect(40, 70, 420, 310));
}

TEST(WindowPlacementQt, MaximizedIsRestoredWithoutCorrectingTheStoredBounds) {
    test::TempEnvironment env;
    store("MainForm_Top", -5000);
    store("MainForm_Left", -5000);
    store("MainForm_Width", 500);
    store("MainForm_Height", 350);
    regWriteBool(reg::PositionsKey, "MainForm_Maximized", true);
    QWidget window;
    restoreWindowPlacement(window);
    EXPECT_TRUE(window.windowState().testFlag(Qt::WindowMaximized));
    window.setWindowState(Qt::WindowNoState);
    EXPECT_EQ(window.geometry().topLeft(), QPoint(-5000, -5000));
}

TEST(WindowPlacementQt, SaveWritesTheNormalBoundsAndTheMonitors) {
    test::TempEnvironment env;
    QWidget window;
    window.setGeometry(30, 40, 420, 310);
    saveWindowPlacement(window);
    EXPECT_EQ(regReadInteger(reg::PositionsKey, "MainForm_Left"), 30);
    EXPECT_EQ(regReadInteger(reg::PositionsKey, "MainForm_Top"), 40);
    EXPECT_EQ(regReadInteger(reg::PositionsKey, "MainForm_Width"), 420);
    EXPECT_EQ(regReadInteger(reg::PositionsKey, "MainForm_Height"), 310);
    EXPECT_TRUE(regValueExists(reg::PositionsKey, "MainForm_Maximized"));
    EXPECT_FALSE(regReadBool(reg::PositionsKey, "MainForm_Maximized"));
    EXPECT_EQ(regReadInteger(reg::PositionsKey, "MainForm_Monitor"), 0);
    EXPECT_EQ(regReadInteger(reg::PositionsKey, "PrimaryMonitor"), 0);
}

} // namespace
} // namespace bvlc
