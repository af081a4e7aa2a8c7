#include "core/settings/window_placement_store.h"

#include "core/settings/registry.h"
#include "core/settings/registry_keys.h"
#include "support/temp_environment.h"

#include <gtest/gtest.h>

namespace bvlc {
namespace {

using reg::PositionsKey;

class WindowPlacementStore : public testing::Test {
protected:
    test::TempEnvironment environment_;
};

TEST_F(WindowPlacementStore, WrittenNormalBoundsReadBack) {
    WriteWindowPlacement({{-40, 20, 1000, 540}, false, false, 1, 0});
    const StoredWindowPlacement stored = ReadWindowPlacement();
    EXPECT_EQ(stored.left, -40);
    EXPECT_EQ(stored.top, 20);
    EXPECT_EQ(stored.width, 1000);
    EXPECT_EQ(stored.height, 540);
    EXPECT_FALSE(stored.maximized);
    EXPECT_EQ(RegReadInteger(PositionsKey, "MainForm_Monitor"), 1);
    EXPECT_TRUE(RegValueExists(PositionsKey, "PrimaryMonitor"));
}

TEST_F(WindowPlacementStore, MaximizedWindowKeepsTheNormalBoundsStoredBefore) {
    WriteWindowPlacement({{10, 20, 800, 600}, false, false, std::nullopt, std::nullopt});
    WriteWindowPlacement({{0, 0, 1920, 1080}, false, true, std::nullopt, std::nullopt});
    const StoredWindowPlacement stored = ReadWindowPlacement();
    EXPECT_EQ(stored.width, 800);
    EXPECT_TRUE(stored.maximized);
    EXPECT_FALSE(RegValueExists(PositionsKey, "MainForm_Monitor"));
}

TEST_F(WindowPlacementStore, BoundsMissingOrOfAnotherFormStayEmpty) {
    RegWriteInteger(PositionsKey, "MainForm_Top", 30);
    RegWriteString(PositionsKey, "MainForm_Height", "600");
    RegWriteFloat(PositionsKey, "MainForm_Width", 800.0);
    const StoredWindowPlacement stored = ReadWindowPlacement();
    EXPECT_EQ(stored.top, 30);
    EXPECT_EQ(stored.left, std::nullopt);
    EXPECT_EQ(stored.height, std::nullopt) << "a text height would size the window to nothing";
    EXPECT_EQ(stored.width, std::nullopt);
}

} // namespace
} // namespace bvlc
