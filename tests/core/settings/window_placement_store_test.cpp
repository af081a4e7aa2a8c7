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
    const StoredWindowPlacement stored = ReadWindowPlacement();
    EXPECT_FALSE(stored.top || stored.left || stored.height || stored.width);
    EXPECT_FALSE(stored.maximized);
    EXPECT_EQ(MergeStoredBounds(stored, Normal), Normal);
}

TEST(WindowPlacementStore, NormalCloseStoresEveryValue) {
    test::TempEnvironment env;
    WriteWindowPlacement({Normal, false, false, 1, 0});
    const StoredWindowPlacement stored = ReadWindowPlacement();
    EXPECT_EQ(MergeStoredBounds(stored, {}), Normal);
    EXPECT_FALSE(stored.maximized);
    EXPECT_EQ(RegReadInteger(reg::PositionsKey, "MainForm_Monitor"), 1);
    EXPECT_TRUE(RegValueExists(reg::PositionsKey, "PrimaryMonitor"));
    EXPECT_EQ(RegReadInteger(reg::PositionsKey, "PrimaryMonitor"), 0);
}

TEST(WindowPlacementStore, MaximizedOrMinimizedCloseKeepsTheLastNormalBounds) {
    test::TempEnvironment env;
    WriteWindowPlacement({Normal, false, false, 0, 0});
    WriteWindowPlacement({{0, 0, 1920, 1080}, false, true, 0, 0});
    StoredWindowPlacement stored = ReadWindowPlacement();
    EXPECT_EQ(MergeStoredBounds(stored, {}), Normal);
    EXPECT_TRUE(stored.maximized);

    WriteWindowPlacement({{-32000, -32000, 160, 28}, true, false, 0, 0});
    stored = ReadWindowPlacement();
    EXPECT_EQ(MergeStoredBounds(stored, {}), Normal);
    EXPECT_FALSE(stored.maximized);
}

TEST(WindowPlacementStore, UnknownMonitorsAreNotWritten) {
    test::TempEnvironment env;
    WriteWindowPlacement({Normal, false, false, std::nullopt, std::nullopt});
    EXPECT_FALSE(RegValueExists(reg::PositionsKey, "MainForm_Monitor"));
    EXPECT_FALSE(RegValueExists(reg::PositionsKey, "PrimaryMonitor"));
}

} // namespace
} // namespace bvlc
