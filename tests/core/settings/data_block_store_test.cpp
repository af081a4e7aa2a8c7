#include "core/settings/data_block_store.h"

#include "core/settings/data_block_codec.h"
#include "core/settings/registry.h"
#include "core/settings/registry_keys.h"
#include "support/log_capture.h"
#include "support/temp_environment.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

namespace bvlc {
namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes StoredData() {
    return RegReadStream(reg::SettingsKey, DataValueName).value_or(Bytes{});
}

class DataBlockStore : public testing::Test {
protected:
    test::TempEnvironment environment;
};

TEST_F(DataBlockStore, FirstLoadStoresAZeroBlockStampedWithNow) {
    const TbvLCDataBlock block = LoadStoredDataBlock();

    EXPECT_FALSE(block.licenceAccepted);
    EXPECT_EQ(block.Value1, 0);
    EXPECT_GT(block.firstStartedAt, 45658.0);
    const auto stored = DecodeDataValue(StoredData());
    ASSERT_TRUE(stored.has_value());
    EXPECT_EQ(*stored, block);
}

TEST_F(DataBlockStore, LaterLoadReadsTheStoredRecord) {
    TbvLCDataBlock written;
    written.licenceAccepted = true;
    written.pictureScheduledAt = 45700.5;
    ASSERT_TRUE(WriteDataBlock(written));

    EXPECT_EQ(LoadStoredDataBlock(), written);
}

TEST_F(DataBlockStore, DateOfFirstStartSurvivesLaterWrites) {
    TbvLCDataBlock block;
    ASSERT_TRUE(WriteDataBlock(block));
    const double firstStart = block.firstStartedAt;
    ASSERT_GE(firstStart, 1.0);

    block.pictureScheduledAt = 45800.0;
    ASSERT_TRUE(WriteDataBlock(block));
    const std::optional<TbvLCDataBlock> readBack = ReadDataBlock();
    ASSERT_TRUE(readBack.has_value());
    EXPECT_EQ(readBack->firstStartedAt, firstStart);
    EXPECT_EQ(readBack->pictureScheduledAt, 45800.0);
}

TEST_F(DataBlockStore, TwoWritesStoreDifferentBytesThatReadTheSame) {
    TbvLCDataBlock block;
    block.licenceAccepted = true;
    ASSERT_TRUE(WriteDataBlock(block));
    const Bytes first = StoredData();
    ASSERT_TRUE(WriteDataBlock(block));
    const Bytes second = StoredData();
    EXPECT_NE(first, second);
    EXPECT_EQ(DecodeDataValue(first), block);
    EXPECT_EQ(DecodeDataValue(second), block);
}

TEST_F(DataBlockStore, UnreadableValueLoadsAsZeroAndIsLeftAlone) {
    const Bytes damaged = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
    const struct {
        const char* name;
        Bytes value;
    } cases[] = {{"empty", {}}, {"damaged", damaged}};
    for (const auto& c : cases) {
        ASSERT_TRUE(RegWriteStream(reg::SettingsKey, DataValueName, c.value)) << c.name;
        EXPECT_EQ(ReadDataBlock(), std::nullopt) << c.name;

        EXPECT_EQ(LoadStoredDataBlock(), TbvLCDataBlock{}) << c.name;
        EXPECT_EQ(StoredData(), c.value) << "nothing stored before the dialog: " << c.name;
    }
}

TEST_F(DataBlockStore, FailedWriteIsLoggedAsWarning) {
    // A configuration folder below a plain file can never be created.
    const auto blocker = environment.root() / "unwritable";
    std::ofstream(blocker) << "not a folder";
    environment.set("XDG_CONFIG_HOME", blocker.string());

    test::LogCapture log;
    TbvLCDataBlock block;
    EXPECT_FALSE(WriteDataBlock(block));
    const auto lines = log.Lines();
    EXPECT_NE(std::find(lines.begin(), lines.end(), "warning|Error writing \"Data\" to registry"),
              lines.end())
        << log.Text();
    EXPECT_GE(block.firstStartedAt, 1.0) << "the block in memory stays valid";
}

TEST_F(DataBlockStore, ResetSettingsDeletesOnlyTheFirstRunValues) {
    for (const auto name : {"FollowDarkMode", "ForceDarkMode", "NoLogFile"}) {
        RegWriteBool(reg::SettingsKey, name, true);
    }
    RegWriteInteger(reg::SettingsKey, "LanguageID", 7);
    RegWriteInteger(reg::SettingsKey, "CheckTimeout", 12);
    RegWriteInteger(reg::SettingsKey, "InstallDate", 45658);
    RegWriteFloat(reg::LastKey, "UpdateCheck", 45658.5);
    RegWriteFloat(reg::LastKey, "UpdateInfo", 45658.5);
    RegWriteInteger(reg::LastKey, "UpdateInfoVersion", 0x01000200);
    RegWriteInteger(reg::PositionsKey, "MainForm_Top", 10);
    TbvLCDataBlock block;
    WriteDataBlock(block);

    ResetSettings();

    for (const auto name : {"FollowDarkMode", "ForceDarkMode", "LanguageID"}) {
        EXPECT_FALSE(RegValueExists(reg::SettingsKey, name)) << name;
    }
    for (const auto name : {"UpdateCheck", "UpdateInfo", "UpdateInfoVersion"}) {
        EXPECT_FALSE(RegValueExists(reg::LastKey, name)) << name;
    }
    for (const auto name : {"NoLogFile", "CheckTimeout", "InstallDate", "Data"}) {
        EXPECT_TRUE(RegValueExists(reg::SettingsKey, name)) << name;
    }
    EXPECT_TRUE(RegValueExists(reg::PositionsKey, "MainForm_Top"));

    ResetSettings(); // nothing left to delete: still fine
    EXPECT_TRUE(RegValueExists(reg::SettingsKey, "InstallDate"));
}

} // namespace
} // namespace bvlc
