#include "gui/ui/settings_form.h"

#include "core/settings/registry.h"
#include "core/settings/registry_keys.h"
#include "gui/ui/language_tables.h"
#include "gui/ui/modal_helper.h"
#include "support/temp_environment.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>

#include <gtest/gtest.h>

namespace bvlc {
namespace {

using test::WhenModalShows;

struct StoredSettings {
    std::int32_t language;
    std::int32_t timeout;
    bool follow;
    bool force;

    static StoredSettings Read() {
        return {
            RegReadInteger(reg::SettingsKey, "LanguageID"), RegReadInteger(reg::SettingsKey, "CheckTimeout"),
            RegReadBool(reg::SettingsKey, "FollowDarkMode"), RegReadBool(reg::SettingsKey, "ForceDarkMode")};
    }
    void Write() const {
        RegWriteInteger(reg::SettingsKey, "LanguageID", language);
        RegWriteInteger(reg::SettingsKey, "CheckTimeout", timeout);
        RegWriteBool(reg::SettingsKey, "FollowDarkMode", follow);
        RegWriteBool(reg::SettingsKey, "ForceDarkMode", force);
    }
    friend bool operator==(const StoredSettings&, const StoredSettings&) = default;
};

TEST(Preferences, TranslatesItselfByTheLanguage) {
    TSettingsForm form;
    form.Make_Ger();
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Optionen"));
    EXPECT_EQ(form.Button1->text(), QStringLiteral("OK"));
    EXPECT_EQ(form.Button2->text(), QStringLiteral("Abbrechen"));
    EXPECT_EQ(form.Label1->text(), QStringLiteral("Sprache"));
    form.Make_Eng();
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Preferences"));
    EXPECT_EQ(form.Button2->text(), QStringLiteral("Cancel"));
    EXPECT_EQ(form.Label1->text(), QStringLiteral("Language"));
    // These stay English in both languages.
    EXPECT_EQ(form.CheckBox1->text(), QStringLiteral("Follow Windows dark mode setting"));
    EXPECT_EQ(form.CheckBox2->text(), QStringLiteral("Dark mode"));
}

TEST(Preferences, ShowsTheStoredValuesAndOkStoresWhatIsShown) {
    test::TempEnvironment env;
    StoredSettings{LanguageGerman, 20, false, true}.Write();
    WhenModalShows<TSettingsForm>([](TSettingsForm* form) {
        ASSERT_NE(form, nullptr);
        EXPECT_EQ(form->windowTitle(), QStringLiteral("Optionen"));
        EXPECT_EQ(form->ComboBox1->currentIndex(), 0);
        EXPECT_FALSE(form->CheckBox1->isChecked());
        EXPECT_TRUE(form->CheckBox2->isChecked());
        EXPECT_TRUE(form->CheckBox2->isEnabled());
        EXPECT_EQ(form->NumberBox1->value(), 20);

        form->CheckBox1->click(); // follow the system: "Dark mode" greys out and keeps its tick
        EXPECT_FALSE(form->CheckBox2->isEnabled());
        EXPECT_TRUE(form->CheckBox2->isChecked());
        form->ComboBox1->setCurrentIndex(1);
        form->NumberBox1->setValue(5);
        form->Button1->click();
    });
    EXPECT_EQ(RunPreferencesDialog(nullptr, LanguageGerman), std::optional<int>(LanguageEnglish));
    EXPECT_EQ(StoredSettings::Read(), (StoredSettings{LanguageEnglish, 5, true, true}));
}

TEST(Preferences, OkWithoutChangesStillStoresAllFourValues) {
    test::TempEnvironment env;
    RegWriteBool(reg::SettingsKey, "FollowDarkMode", true);
    RegWriteInteger(reg::SettingsKey, "CheckTimeout", 10);
    WhenModalShows<TSettingsForm>([](TSettingsForm* form) {
        ASSERT_NE(form, nullptr);
        EXPECT_FALSE(form->CheckBox2->isEnabled());
        form->Button1->click();
    });
    EXPECT_EQ(RunPreferencesDialog(nullptr, LanguageEnglish), std::optional<int>(LanguageEnglish));
    EXPECT_TRUE(RegValueExists(reg::SettingsKey, "ForceDarkMode"));
    EXPECT_EQ(StoredSettings::Read(), (StoredSettings{LanguageEnglish, 10, true, false}));
}

TEST(Preferences, CancelOrClosingStoresNothing) {
    const std::function<void(TSettingsForm*)> endings[] = {
        [](TSettingsForm* form) { form->Button2->click(); },
        [](TSettingsForm* form) { form->close(); },
    };
    for (const auto& end : endings) {
        test::TempEnvironment env;
        const StoredSettings before{LanguageEnglish, 10, true, false};
        before.Write();
        WhenModalShows<TSettingsForm>([&end](TSettingsForm* form) {
            ASSERT_NE(form, nullptr);
            form->ComboBox1->setCurrentIndex(0);
            form->CheckBox1->click();
            form->NumberBox1->setValue(3);
            end(form);
        });
        EXPECT_EQ(RunPreferencesDialog(nullptr, LanguageEnglish), std::nullopt);
        EXPECT_EQ(StoredSettings::Read(), before);
    }
}

TEST(Preferences, StoredTimeoutOutsideItsRangeShowsAndStoresTheLimit) {
    struct Case {
        std::int32_t stored;
        std::int32_t shown;
    };
    for (const Case c : {Case{0, 1}, Case{45, 30}, Case{-7, 1}}) {
        test::TempEnvironment env;
        RegWriteInteger(reg::SettingsKey, "CheckTimeout", c.stored);
        WhenModalShows<TSettingsForm>([&c](TSettingsForm* form) {
            ASSERT_NE(form, nullptr);
            EXPECT_EQ(form->NumberBox1->value(), c.shown);
            form->Button1->click();
        });
        ASSERT_TRUE(RunPreferencesDialog(nullptr, LanguageEnglish));
        EXPECT_EQ(RegReadInteger(reg::SettingsKey, "CheckTimeout"), c.shown) << c.stored;
    }
}

} // namespace
} // namespace bvlc
