/*
 * Runs the licence step of program start against a temporary registry and checks what it decides,
 * returns and stores. A fake dialog is passed to loadDataBlock and records the registry's state at
 * the moment it opens, so the tests can tell what happened before the question from what the
 * answer caused. The fixture first plants settings that a reset has to remove. Several tests call
 * loadDataBlock twice in one environment, where the second call plays the next program start and
 * sees what the first one stored.
 */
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

// A missing value and one that cannot be decoded both come back as a default block, so a caller
// cannot tell the two apart.
DataBlock storedBlock() {
    return decodeDataValue(
               regReadStream(reg::SettingsKey, DataValueName).value_or(std::vector<std::uint8_t>{}))
        .value_or(DataBlock{});
}

std::optional<std::int32_t> storedLanguageId() {
    // Existence is asked first because regReadInteger gives 0 for a missing value, which would
    // look like a stored 0.
    if (!regValueExists(reg::SettingsKey, "LanguageID")) {
        return std::nullopt;
    }
    return regReadInteger(reg::SettingsKey, "LanguageID");
}

// Stands in for the licence dialog: notes what the flow had done when it opened, then picks a
// language and accepts or declines.
class FakeLicenseDialog {
public:
    FakeLicenseDialog(bool accepts, std::int32_t choice) : m_accepts(accepts), m_choice(choice) {}

    LicenseAgreementDialog Dialog() {
        // The returned callable captures this, so the fake has to outlive every call of it.
        return [this](InterfaceLanguage preselectedLanguage) -> std::optional<InterfaceLanguage> {
            ++shown;
            preselected = languageIdOf(preselectedLanguage);
            // These reads come before the answer is given, so they hold only what the flow itself
            // did up to the dialog.
            dataStored = regValueExists(reg::SettingsKey, DataValueName);
            languageIdAtDialog = storedLanguageId();
            forceDarkModeAtDialog = regValueExists(reg::SettingsKey, "ForceDarkMode");
            updateCheckAtDialog = regValueExists(reg::LastKey, "UpdateCheck");
            if (!m_accepts)
                return std::nullopt;
            return interfaceLanguageFromId(m_choice);
        };
    }

    int shown = 0;
    std::int32_t preselected = 0;
    bool dataStored = false;
    std::optional<std::int32_t> languageIdAtDialog;
    // Both flags start as true so that a dialog that never opened fails the checks expecting
    // false.
    bool forceDarkModeAtDialog = true;
    bool updateCheckAtDialog = true;

private:
    bool m_accepts;
    std::int32_t m_choice;
};

class FirstRun : public testing::Test {
protected:
    FirstRun() {
        // A German system language gives id 7, so a test whose dialog picks 9 can tell the default
        // from the choice.
        environment.set("LANGUAGE", "de_AT");
        regWriteBool(reg::SettingsKey, "ForceDarkMode", true);
        regWriteFloat(reg::LastKey, "UpdateCheck", 45658.5);
    }

    test::TempEnvironment environment;
};

TEST_F(FirstRun, FirstStartResetsLoadsDefaultsAndStoresTheAcceptance) {
    FakeLicenseDialog dialog(true, 9);
    const DataBlockStartUp startUp = loadDataBlock(dialog.Dialog());
    EXPECT_EQ(startUp.decision, StartUpDecision::Continue);

    EXPECT_EQ(dialog.shown, 1);
    EXPECT_TRUE(dialog.dataStored) << "a fresh block is stored before the dialog";
    EXPECT_FALSE(dialog.forceDarkModeAtDialog) << "settings are reset first";
    EXPECT_FALSE(dialog.updateCheckAtDialog);
    EXPECT_EQ(dialog.languageIdAtDialog, 7) << "LoadSettings took the system language";
    EXPECT_EQ(dialog.preselected, 7);

    EXPECT_EQ(startUp.language, InterfaceLanguage::English);
    EXPECT_EQ(storedLanguageId(), 9) << "the dialog's choice is stored on acceptance";
    EXPECT_TRUE(startUp.block.licenceAccepted);
    EXPECT_FALSE(firstRunNeeded(startUp.block));
    EXPECT_EQ(storedBlock(), startUp.block);
}

TEST_F(FirstRun, DeclinedStartQuitsStoresNoChoiceAndAsksAgainNextTime) {
    FakeLicenseDialog declining(false, 9);
    EXPECT_EQ(loadDataBlock(declining.Dialog()).decision, StartUpDecision::Quit);
    EXPECT_EQ(storedLanguageId(), 7) << "only LoadSettings' default, not the declined choice";
    const DataBlock stored = storedBlock();
    EXPECT_FALSE(stored.licenceAccepted);
    // The start date is a day count and is already stored although the licence was declined.
    EXPECT_GE(stored.firstStartedAt, 1.0);

    // The second start uses the same registry, so it finds the unaccepted block and must ask
    // again.
    FakeLicenseDialog accepting(true, 7);
    const DataBlockStartUp next = loadDataBlock(accepting.Dialog());
    EXPECT_EQ(next.decision, StartUpDecision::Continue);
    EXPECT_EQ(accepting.shown, 1);
    EXPECT_EQ(next.language, InterfaceLanguage::German);
    EXPECT_EQ(next.block.firstStartedAt, stored.firstStartedAt) << "the first start's date stays";
}

TEST_F(FirstRun, AcceptedOnceNeverAsksAgainNorResets) {
    FakeLicenseDialog first(true, 7);
    const DataBlockStartUp accepted = loadDataBlock(first.Dialog());
    ASSERT_EQ(accepted.decision, StartUpDecision::Continue);
    // These two writes differ from what the first start left: a repeated language default would
    // not leave 9, and a reset would remove ForceDarkMode.
    regWriteInteger(reg::SettingsKey, "LanguageID", 9);
    regWriteBool(reg::SettingsKey, "ForceDarkMode", true);

    // This dialog would decline, so opening it by mistake would also turn the decision into Quit.
    FakeLicenseDialog later(false, 7);
    const DataBlockStartUp again = loadDataBlock(later.Dialog());
    EXPECT_EQ(again.decision, StartUpDecision::Continue);
    EXPECT_EQ(later.shown, 0);
    EXPECT_EQ(again.block, accepted.block);
    EXPECT_EQ(again.language, std::nullopt) << "the language is left to the settings step";
    EXPECT_EQ(storedLanguageId(), 9);
    EXPECT_TRUE(regValueExists(reg::SettingsKey, "ForceDarkMode"));
}

TEST_F(FirstRun, UnreadableDataRunsTheFlowAgain) {
    FakeLicenseDialog first(true, 7);
    ASSERT_EQ(loadDataBlock(first.Dialog()).decision, StartUpDecision::Continue);
    std::vector<std::uint8_t> value =
        regReadStream(reg::SettingsKey, DataValueName).value_or(std::vector<std::uint8_t>{});
    ASSERT_FALSE(value.empty());
    // One flipped bit in the middle is enough: the value still exists with its old length, but
    // decoding has to reject it.
    value[value.size() / 2] ^= 0x40;
    regWriteStream(reg::SettingsKey, DataValueName, value);

    FakeLicenseDialog asked(false, 7);
    const DataBlockStartUp again = loadDataBlock(asked.Dialog());
    EXPECT_EQ(again.decision, StartUpDecision::Quit);
    EXPECT_EQ(asked.shown, 1);
    // Nothing of the earlier acceptance survives in the returned block.
    EXPECT_EQ(again.block, DataBlock{});
}

TEST_F(FirstRun, MissingDialogCountsAsDeclined) {
    // A default-constructed dialog has nothing to call, so the flow must notice that and not try
    // to open it.
    const DataBlockStartUp startUp = loadDataBlock(LicenseAgreementDialog{});
    EXPECT_EQ(startUp.decision, StartUpDecision::Quit);
    EXPECT_FALSE(startUp.block.licenceAccepted);
    EXPECT_FALSE(storedBlock().licenceAccepted);
}

TEST_F(FirstRun, AnyChoiceOtherThanGermanMeansEnglish) {
    // 1031 is neither 7 nor 9. The fake passes it through interfaceLanguageFromId, which gives
    // English, and the id stored is then 9 and not the raw 1031.
    FakeLicenseDialog dialog(true, 1031);
    EXPECT_EQ(showLicenseAgreement(InterfaceLanguage::German, dialog.Dialog()), InterfaceLanguage::English);
    EXPECT_EQ(storedLanguageId(), 9);
}

} // namespace
} // namespace bvlc
