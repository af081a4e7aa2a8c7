#include "core/settings/first_run.h"

#include "core/settings/data_block_codec.h"
#include "core/settings/data_block_store.h"
#include "core/settings/registry.h"
#include "core/settings/registry_keys.h"
#include "support/temp_environment.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace bvlc {
namespace {

TbvLCDataBlock StoredBlock() {
    return DecodeDataValue(
               RegReadStream(reg::SettingsKey, DataValueName).value_or(std::vector<std::uint8_t>{}))
        .value_or(TbvLCDataBlock{});
}

std::optional<std::int32_t> StoredLanguageId() {
    if (!RegValueExists(reg::SettingsKey, "LanguageID")) {
        return std::nullopt;
    }
    return RegReadInteger(reg::SettingsKey, "LanguageID");
}

// Stands in for the licence dialog: notes what the flow had done when it opened, then picks a
// language and accepts or declines.
class FakeLicenseDialog {
public:
    FakeLicenseDialog(bool accepts, std::int32_t choice) : accepts_(accepts), choice_(choice) {}

    TLicenseAgreementDialog Dialog() {
        return [this](TInterfaceLanguage preselectedLanguage) -> std::optional<TInterfaceLanguage> {
            ++shown;
            preselected = LanguageIdOf(preselectedLanguage);
            dataStored = RegValueExists(reg::SettingsKey, DataValueName);
            languageIdAtDialog = StoredLanguageId();
            forceDarkModeAtDialog = RegValueExists(reg::SettingsKey, "ForceDarkMode");
            updateCheckAtDialog = RegValueExists(reg::LastKey, "UpdateCheck");
            if (!accepts_)
                return std::nullopt;
            return InterfaceLanguageFromId(choice_);
        };
    }

    int shown = 0;
    std::int32_t preselected = 0;
    bool dataStored = false;
    std::optional<std::int32_t> languageIdAtDialog;
    bool forceDarkModeAtDialog = true;
    bool updateCheckAtDialog = true;

private:
    bool accepts_;
    std::int32_t choice_;
};

class FirstRun : public testing::Test {
protected:
    FirstRun() {
        environment.set("LANGUAGE", "de_AT");
        RegWriteBool(reg::SettingsKey, "ForceDarkMode", true);
        RegWriteFloat(reg::LastKey, "UpdateCheck", 45658.5);
    }

    test::TempEnvironment environment;
};

TEST_F(FirstRun, FirstStartResetsLoadsDefaultsAndStoresTheAcceptance) {
    FakeLicenseDialog dialog(true, 9);
    const DataBlockStartUp startUp = LoadDataBlock(dialog.Dialog());
    EXPECT_EQ(startUp.decision, TStartUpDecision::Continue);

    EXPECT_EQ(dialog.shown, 1);
    EXPECT_TRUE(dialog.dataStored) << "a fresh block is stored before the dialog";
    EXPECT_FALSE(dialog.forceDarkModeAtDialog) << "settings are reset first";
    EXPECT_FALSE(dialog.updateCheckAtDialog);
    EXPECT_EQ(dialog.languageIdAtDialog, 7) << "LoadSettings took the system language";
    EXPECT_EQ(dialog.preselected, 7);

    EXPECT_EQ(startUp.language, TInterfaceLanguage::English);
    EXPECT_EQ(StoredLanguageId(), 9) << "the dialog's choice is stored on acceptance";
    EXPECT_TRUE(startUp.block.licenceAccepted);
    EXPECT_FALSE(FirstRunNeeded(startUp.block));
    EXPECT_EQ(StoredBlock(), startUp.block);
}

TEST_F(FirstRun, DeclinedStartQuitsStoresNoChoiceAndAsksAgainNextTime) {
    FakeLicenseDialog declining(false, 9);
    EXPECT_EQ(LoadDataBlock(declining.Dialog()).decision, TStartUpDecision::Quit);
    EXPECT_EQ(StoredLanguageId(), 7) << "only LoadSettings' default, not the declined choice";
    const TbvLCDataBlock stored = StoredBlock();
    EXPECT_FALSE(stored.licenceAccepted);
    EXPECT_GE(stored.firstStartedAt, 1.0);

    FakeLicenseDialog accepting(true, 7);
    const DataBlockStartUp next = LoadDataBlock(accepting.Dialog());
    EXPECT_EQ(next.decision, TStartUpDecision::Continue);
    EXPECT_EQ(accepting.shown, 1);
    EXPECT_EQ(next.language, TInterfaceLanguage::German);
    EXPECT_EQ(next.block.firstStartedAt, stored.firstStartedAt) << "the first start's date stays";
}

TEST_F(FirstRun, AcceptedOnceNeverAsksAgainNorResets) {
    FakeLicenseDialog first(true, 7);
    const DataBlockStartUp accepted = LoadDataBlock(first.Dialog());
    ASSERT_EQ(accepted.decision, TStartUpDecision::Continue);
    RegWriteInteger(reg::SettingsKey, "LanguageID", 9);
    RegWriteBool(reg::SettingsKey, "ForceDarkMode", true);

    FakeLicenseDialog later(false, 7);
    const DataBlockStartUp again = LoadDataBlock(later.Dialog());
    EXPECT_EQ(again.decision, TStartUpDecision::Continue);
    EXPECT_EQ(later.shown, 0);
    EXPECT_EQ(again.block, accepted.block);
    EXPECT_EQ(again.language, std::nullopt) << "the language is left to the settings step";
    EXPECT_EQ(StoredLanguageId(), 9);
    EXPECT_TRUE(RegValueExists(reg::SettingsKey, "ForceDarkMode"));
}

TEST_F(FirstRun, UnreadableDataRunsTheFlowAgain) {
    FakeLicenseDialog first(true, 7);
    ASSERT_EQ(LoadDataBlock(first.Dialog()).decision, TStartUpDecision::Continue);
    std::vector<std::uint8_t> value =
        RegReadStream(reg::SettingsKey, DataValueName).value_or(std::vector<std::uint8_t>{});
    ASSERT_FALSE(value.empty());
    value[value.size() / 2] ^= 0x40;
    RegWriteStream(reg::SettingsKey, DataValueName, value);

    FakeLicenseDialog asked(false, 7);
    const DataBlockStartUp again = LoadDataBlock(asked.Dialog());
    EXPECT_EQ(again.decision, TStartUpDecision::Quit);
    EXPECT_EQ(asked.shown, 1);
    EXPECT_EQ(again.block, TbvLCDataBlock{});
}

TEST_F(FirstRun, MissingDialogCountsAsDeclined) {
    const DataBlockStartUp startUp = LoadDataBlock(TLicenseAgreementDialog{});
    EXPECT_EQ(startUp.decision, TStartUpDecision::Quit);
    EXPECT_FALSE(startUp.block.licenceAccepted);
    EXPECT_FALSE(StoredBlock().licenceAccepted);
}

TEST_F(FirstRun, AnyChoiceOtherThanGermanMeansEnglish) {
    FakeLicenseDialog dialog(true, 1031);
    EXPECT_EQ(ShowLicenseAgreement(TInterfaceLanguage::German, dialog.Dialog()), TInterfaceLanguage::English);
    EXPECT_EQ(StoredLanguageId(), 9);
}

} // namespace
} // namespace bvlc
