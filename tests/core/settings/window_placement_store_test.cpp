/*
 * Checks that a window's bounds, maximized state and monitor numbers survive being stored in the
 * registry. Each test creates its TempEnvironment before touching storage, then writes through
 * writeWindowPlacement or the raw helpers and reads back with readWindowPlacement.
 * mergeStoredBounds fills bounds that were not stored from its second argument, so passing empty
 * bounds there shows what storage itself supplied.
 */
#include "core/settings/window_placement_store.h"

#include "core/settings/registry.h"
#include "core/settings/registry_keys.h"
#include "support/temp_environment.h"

#include <gtest/gtest.h>

namespace bvlc {
namespace {

constexpr WindowBounds Normal{120, 80, 900, 600};

TEST(WindowPlacementStore, NothingStoredReadsAsDesignedAndNotMaximized) {
    test::TempEnvironment env;
    const StoredWindowPlacement stored = readWindowPlacement();
    EXPECT_FALSE(stored.top || stored.left || stored.height || stored.width);
    EXPECT_FALSE(stored.maximized);
    EXPECT_EQ(mergeStoredBounds(stored, Normal), Normal);
}

TEST(WindowPlacementStore, NormalCloseStoresEveryValue) {
    test::TempEnvironment env;
    // After the bounds come the minimized and maximized flags, then the window's monitor and the
    // primary monitor.
    writeWindowPlacement({Normal, false, false, 1, 0});
    const StoredWindowPlacement stored = readWindowPlacement();
    EXPECT_EQ(mergeStoredBounds(stored, {}), Normal);
    EXPECT_FALSE(stored.maximized);
    EXPECT_EQ(regReadInteger(reg::PositionsKey, "MainForm_Monitor"), 1);
    // Monitor 0 is a real number and must be written, so existence is checked apart from the
    // value.
    EXPECT_TRUE(regValueExists(reg::PositionsKey, "PrimaryMonitor"));
    EXPECT_EQ(regReadInteger(reg::PositionsKey, "PrimaryMonitor"), 0);
}

TEST(WindowPlacementStore, MaximizedOrMinimizedCloseKeepsTheLastNormalBounds) {
    test::TempEnvironment env;
    writeWindowPlacement({Normal, false, false, 0, 0});
    // The full-screen size must not replace the stored bounds, or the window would have no normal
    // size to return to. This write leaves them alone and sets the maximized flag.
    writeWindowPlacement({{0, 0, 1920, 1080}, false, true, 0, 0});
    StoredWindowPlacement stored = readWindowPlacement();
    EXPECT_EQ(mergeStoredBounds(stored, {}), Normal);
    EXPECT_TRUE(stored.maximized);

    // Windows parks minimized windows at -32000, and restoring to that position would put the
    // window out of sight. The write also clears the maximized flag left by the one before.
    writeWindowPlacement({{-32000, -32000, 160, 28}, true, false, 0, 0});
    stored = readWindowPlacement();
    EXPECT_EQ(mergeStoredBounds(stored, {}), Normal);
    EXPECT_FALSE(stored.maximized);
}

TEST(WindowPlacementStore, UnknownMonitorsAreNotWritten) {
    test::TempEnvironment env;
    writeWindowPlacement({Normal, false, false, std::nullopt, std::nullopt});
    EXPECT_FALSE(regValueExists(reg::PositionsKey, "MainForm_Monitor"));
    EXPECT_FALSE(regValueExists(reg::PositionsKey, "PrimaryMonitor"));
}

TEST(WindowPlacementStore, BoundsMissingOrOfAnotherFormStayEmpty) {
    test::TempEnvironment env;
    // Each bound is judged on its own: the integer top is kept although left is missing and the
    // other two have the wrong type.
    regWriteInteger(reg::PositionsKey, "MainForm_Top", 30);
    regWriteString(reg::PositionsKey, "MainForm_Height", "600");
    regWriteFloat(reg::PositionsKey, "MainForm_Width", 800.0);
    const StoredWindowPlacement stored = readWindowPlacement();
    EXPECT_EQ(stored.top, 30);
    EXPECT_EQ(stored.left, std::nullopt);
    EXPECT_EQ(stored.height, std::nullopt) << "a text height would size the window to nothing";
    EXPECT_EQ(stored.width, std::nullopt);
}

} // namespace
} // namespace bvlc
