#include "core/settings/first_run.h"

#include "core/settings/data_block_codec.h"
#include "core/settings/data_block_store.h"
#include "core/settings/registry.h"
#include "core/settings/registry_keys.h"
#include "support/temp_environment.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace bvlc {
namespace {

TbvLCDataBlock StoredBlock() {
    std::vector<std::uint8_t> value;
    RegReadStream(reg::SettingsKey, DataValueName, value);
    return DecodeDataValue(value).value_or(TbvLCDataBlock{});
}

// Stands in for the window: records what the flow asked of it and answers the dialog.
class FakeWindow {
public:
    explicit FakeWindow(bool accepts) : accepts_(accepts) {}

    TFirstRunHooks Hooks() {
        return {
            .loadSettings =
                [this] {
                    calls.push_back("LoadSettings");
                    languageIdPresentAtLoad = RegValueExists(reg::SettingsKey, "LanguageID");
                },
            .showLicenseAgreement =
                [this] {
                    calls.push_back("ShowLicenseAgreement");
                    dataPresentAtDialog = RegValueExists(reg::SettingsKey, DataValueName);
                    return accepts_;
                },
        };
    }

    std::vector<std::string> calls;
    bool languageIdPresentAtLoad = true;
    bool dataPresentAtDialog = false;

private:
    bool accepts_;
};

class FirstRun : public testing::Test {
protected:
    test::TempEnvironment environment;
};

TEST_F(FirstRun, VeryFirstStartAcceptedStoresTheAcceptance) {
    RegWriteInteger(reg::SettingsKey, "LanguageID", 7);
    FakeWindow window(true);
    TbvLCDataBlock block;
    EXPECT_EQ(LoadDataBlock(block, window.Hooks()), TStartUpDecision::Continue);

    EXPECT_EQ(window.calls, (std::vector<std::string>{"LoadSettings", "ShowLicenseAgreement"}));
    EXPECT_FALSE(window.languageIdPresentAtLoad) << "settings are reset before LoadSettings";
    EXPECT_TRUE(window.dataPresentAtDialog) << "a fresh block is stored before the dialog";
    EXPECT_TRUE(block.Bool1);
    EXPECT_FALSE(FirstRunNeeded(block));
    EXPECT_EQ(StoredBlock(), block);
}

TEST_F(FirstRun, DeclinedStartQuitsAndAsksAgainNextTime) {
    FakeWindow declining(false);
    TbvLCDataBlock block;
    EXPECT_EQ(LoadDataBlock(block, declining.Hooks()), TStartUpDecision::Quit);
    const TbvLCDataBlock stored = StoredBlock();
    EXPECT_FALSE(stored.Bool1);
    EXPECT_GE(stored.Date1, 1.0);

    FakeWindow accepting(true);
    TbvLCDataBlock next;
    EXPECT_EQ(LoadDataBlock(next, accepting.Hooks()), TStartUpDecision::Continue);
    EXPECT_EQ(accepting.calls.size(), 2u);
    EXPECT_EQ(next.Date1, stored.Date1) << "the first start's date stays";
}

TEST_F(FirstRun, AcceptedOnceNeverAsksAgainNorResets) {
    FakeWindow first(true);
    TbvLCDataBlock block;
    ASSERT_EQ(LoadDataBlock(block, first.Hooks()), TStartUpDecision::Continue);
    RegWriteInteger(reg::SettingsKey, "LanguageID", 9);

    FakeWindow later(false);
    TbvLCDataBlock again;
    EXPECT_EQ(LoadDataBlock(again, later.Hooks()), TStartUpDecision::Continue);
    EXPECT_TRUE(later.calls.empty());
    EXPECT_EQ(again, block);
    EXPECT_EQ(RegReadInteger(reg::SettingsKey, "LanguageID"), 9);
}

TEST_F(FirstRun, UnreadableDataRunsTheFlowAgain) {
    FakeWindow first(true);
    TbvLCDataBlock block;
    ASSERT_EQ(LoadDataBlock(block, first.Hooks()), TStartUpDecision::Continue);
    std::vector<std::uint8_t> value;
    RegReadStream(reg::SettingsKey, DataValueName, value);
    value[value.size() / 2] ^= 0x40;
    RegWriteStream(reg::SettingsKey, DataValueName, value);

    FakeWindow asked(false);
    TbvLCDataBlock again;
    EXPECT_EQ(LoadDataBlock(again, asked.Hooks()), TStartUpDecision::Quit);
    EXPECT_EQ(asked.calls.size(), 2u);
    EXPECT_EQ(again, TbvLCDataBlock{});
}

TEST_F(FirstRun, MissingDialogCountsAsDeclined) {
    TbvLCDataBlock block;
    EXPECT_EQ(LoadDataBlock(block, TFirstRunHooks{}), TStartUpDecision::Quit);
    EXPECT_FALSE(block.Bool1);
}

} // namespace
} // namespace bvlc
