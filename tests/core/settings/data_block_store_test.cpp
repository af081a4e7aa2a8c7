/*
 * Checks how the data block is kept as a registry value: written, read back, loaded at start-up
 * and left in place by a settings reset. A write fills in the date of first start when the block
 * has none and returns the block as stored, so the tests go on with the returned one. A load with
 * no value present makes and stores a stamped block, while a value that cannot be decoded yields a
 * zero block and stays untouched.
 */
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

// A missing value and an empty one both come back as no bytes.
Bytes StoredData() {
    return regReadStream(reg::SettingsKey, DataValueName).value_or(Bytes{});
}

class DataBlockStore : public testing::Test {
protected:
    // GoogleTest builds a new fixture for each test, so each begins with an environment of its
    // own.
    test::TempEnvironment m_environment;
};

TEST_F(DataBlockStore, FirstLoadStoresAZeroBlockStampedWithNow) {
    const DataBlock block = loadStoredDataBlock();

    EXPECT_FALSE(block.licenceAccepted);
    EXPECT_EQ(block.value1, 0);
    EXPECT_GT(block.firstStartedAt, 45658.0);
    const auto stored = decodeDataValue(StoredData());
    ASSERT_TRUE(stored.has_value());
    EXPECT_EQ(*stored, block);
}

TEST_F(DataBlockStore, LaterLoadReadsTheStoredRecord) {
    DataBlock written;
    written.licenceAccepted = true;
    written.pictureScheduledAt = 45700.5;
    const std::optional<DataBlock> stored = writeDataBlock(written);
    ASSERT_TRUE(stored.has_value());

    // Compared with the returned block, not with the one passed in, whose firstStartedAt is still
    // zero.
    EXPECT_EQ(loadStoredDataBlock(), *stored);
    EXPECT_EQ(stored->pictureScheduledAt, 45700.5);
}

TEST_F(DataBlockStore, DateOfFirstStartSurvivesLaterWrites) {
    const std::optional<DataBlock> first = writeDataBlock(DataBlock{});
    ASSERT_TRUE(first.has_value());
    const double firstStart = first->firstStartedAt;
    ASSERT_GE(firstStart, 1.0);

    // Starting from the stored block carries its date along, so the second write must keep it
    // instead of stamping anew.
    DataBlock block = *first;
    block.pictureScheduledAt = 45800.0;
    ASSERT_TRUE(writeDataBlock(block));
    const std::optional<DataBlock> readBack = readDataBlock();
    ASSERT_TRUE(readBack.has_value());
    EXPECT_EQ(readBack->firstStartedAt, firstStart);
    EXPECT_EQ(readBack->pictureScheduledAt, 45800.0);
}

TEST_F(DataBlockStore, TwoWritesStoreDifferentBytesThatReadTheSame) {
    DataBlock unstamped;
    unstamped.licenceAccepted = true;
    const std::optional<DataBlock> stamped = writeDataBlock(unstamped);
    ASSERT_TRUE(stamped.has_value());
    const DataBlock& block = *stamped;
    const Bytes first = StoredData();
    // Writing the already stamped block keeps the record identical, so a difference in the bytes
    // comes from the new salt.
    ASSERT_TRUE(writeDataBlock(block));
    const Bytes second = StoredData();
    EXPECT_NE(first, second);
    EXPECT_EQ(decodeDataValue(first), block);
    EXPECT_EQ(decodeDataValue(second), block);
}

TEST_F(DataBlockStore, UnreadableValueLoadsAsZeroAndIsLeftAlone) {
    // Ten bytes are enough for the 8-byte salt but leave just two for the enciphered part.
    const Bytes damaged = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
    const struct {
        const char* name;
        Bytes value;
    } cases[] = {{"empty", {}}, {"damaged", damaged}};
    for (const auto& c : cases) {
        ASSERT_TRUE(regWriteStream(reg::SettingsKey, DataValueName, c.value)) << c.name;
        EXPECT_EQ(readDataBlock(), std::nullopt) << c.name;

        // Equality with a zero block also means that no date was stamped.
        EXPECT_EQ(loadStoredDataBlock(), DataBlock{}) << c.name;
        EXPECT_EQ(StoredData(), c.value) << "nothing stored before the dialog: " << c.name;
    }
}

TEST_F(DataBlockStore, FailedWriteIsLoggedAsWarning) {
    // A configuration folder below a plain file can never be created.
    const auto blocker = m_environment.root() / "unwritable";
    std::ofstream(blocker) << "not a folder";
    m_environment.set("XDG_CONFIG_HOME", blocker.string());

    // The capture has to be running before the write whose warning it is to catch.
    test::LogCapture log;
    EXPECT_FALSE(writeDataBlock(DataBlock{}));
    const auto lines = log.lines();
    EXPECT_NE(std::find(lines.begin(), lines.end(), "warning|Error writing \"Data\" to registry"),
              lines.end())
        << log.text();
    EXPECT_GE(loadStoredDataBlock().firstStartedAt, 1.0) << "start-up's block stays valid unstored";
}

TEST_F(DataBlockStore, ResetSettingsDeletesOnlyTheFirstRunValues) {
    // NoLogFile is set together with the two others but must survive the reset, as it is on the
    // kept list below.
    for (const auto name : {"FollowDarkMode", "ForceDarkMode", "NoLogFile"}) {
        regWriteBool(reg::SettingsKey, name, true);
    }
    regWriteInteger(reg::SettingsKey, "LanguageID", 7);
    regWriteInteger(reg::SettingsKey, "CheckTimeout", 12);
    regWriteInteger(reg::SettingsKey, "InstallDate", 45658);
    regWriteFloat(reg::LastKey, "UpdateCheck", 45658.5);
    regWriteFloat(reg::LastKey, "UpdateInfo", 45658.5);
    regWriteInteger(reg::LastKey, "UpdateInfoVersion", 0x01000200);
    regWriteInteger(reg::PositionsKey, "MainForm_Top", 10);
    DataBlock block;
    // Puts a Data value in place, so that finding it after the reset means something.
    writeDataBlock(block);

    resetSettings();

    for (const auto name : {"FollowDarkMode", "ForceDarkMode", "LanguageID"}) {
        EXPECT_FALSE(regValueExists(reg::SettingsKey, name)) << name;
    }
    for (const auto name : {"UpdateCheck", "UpdateInfo", "UpdateInfoVersion"}) {
        EXPECT_FALSE(regValueExists(reg::LastKey, name)) << name;
    }
    for (const auto name : {"NoLogFile", "CheckTimeout", "InstallDate", "Data"}) {
        EXPECT_TRUE(regValueExists(reg::SettingsKey, name)) << name;
    }
    EXPECT_TRUE(regValueExists(reg::PositionsKey, "MainForm_Top"));

    resetSettings(); // nothing left to delete: still fine
    EXPECT_TRUE(regValueExists(reg::SettingsKey, "InstallDate"));
}

} // namespace
} // namespace bvlc
