#include "gui/ui/settings_form.h"

#include "core/settings/registry.h"
#include "core/settings/registry_keys.h"
#include "gui/app/check_controller.h"
#include "gui/ui/modal_helper.h"
#include "support/temp_environment.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>

#include <gtest/gtest.h>

#include <functional>

namespace bvlc {
namespace {

using test::WhenModalShows;

constexpr TInterfaceLanguage German = TInterfaceLanguage::German;
constexpr TInterfaceLanguage English = TInterfaceLanguage::English;

struct StoredSettings {
    std::int32_t language;
    std::int32_t timeout;
    bool follow;
    bool force;
    std::int32_t jobs = 8;
    std::int32_t perHost = 4;

    static StoredSettings Read() {
        return {RegReadInteger(reg::SettingsKey, "LanguageID"),
                RegReadInteger(reg::SettingsKey, "CheckTimeout"),
                RegReadBool(reg::SettingsKey, "FollowDarkMode"),
                RegReadBool(reg::SettingsKey, "ForceDarkMode"),
                RegReadInteger(reg::SettingsKey, "CheckJobs"),
                RegReadInteger(reg::SettingsKey, "CheckPerHost")};
    }
    void Write() const {
        RegWriteInteger(reg::SettingsKey, "LanguageID", language);
        RegWriteInteger(reg::SettingsKey, "CheckTimeout", timeout);
        RegWriteBool(reg::SettingsKey, "FollowDarkMode", follow);
        RegWriteBool(reg::SettingsKey, "ForceDarkMode", force);
        RegWriteInteger(reg::SettingsKey, "CheckJobs", jobs);
        RegWriteInteger(reg::SettingsKey, "CheckPerHost", perHost);
    }
    friend bool operator==(const StoredSettings&, const StoredSettings&) = default;
};

template <typename Widget> Widget& Part(const QDialog& dialog, const char* name) {
    Widget* widget = dialog.findChild<Widget*>(QString::fromLatin1(name));
    EXPECT_NE(widget, nullptr) << name;
    return *widget;
}

QCheckBox& Follow(const QDialog& d) {
    return Part<QCheckBox>(d, "followDarkModeBox");
}
QCheckBox& Force(const QDialog& d) {
    return Part<QCheckBox>(d, "forceDarkModeBox");
}
QComboBox& Language(const QDialog& d) {
    return Part<QComboBox>(d, "languageBox");
}
QSpinBox& Timeout(const QDialog& d) {
    return Part<QSpinBox>(d, "timeoutBox");
}
QSpinBox& Jobs(const QDialog& d) {
    return Part<QSpinBox>(d, "linksAtOnceBox");
}
QSpinBox& PerHost(const QDialog& d) {
    return Part<QSpinBox>(d, "perHostBox");
}
QPushButton& Ok(const QDialog& d) {
    return Part<QPushButton>(d, "okButton");
}
QPushButton& Cancel(const QDialog& d) {
    return Part<QPushButton>(d, "cancelButton");
}

TEST(Preferences, TranslatesItselfByTheLanguage) {
    test::TempEnvironment env;
    PreferencesDialog dialog;
    dialog.loadSettings(German);
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Optionen"));
    EXPECT_EQ(Ok(dialog).text(), QStringLiteral("OK"));
    EXPECT_EQ(Cancel(dialog).text(), QStringLiteral("Abbrechen"));
    EXPECT_EQ(Part<QLabel>(dialog, "languageLabel").text(), QStringLiteral("Sprache"));
    EXPECT_EQ(Part<QLabel>(dialog, "linksAtOnceLabel").text(), QStringLiteral("Gleichzeitig geprüfte Links"));
    EXPECT_EQ(Part<QLabel>(dialog, "perHostLabel").text(), QStringLiteral("davon pro Host"));
    dialog.loadSettings(English);
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Preferences"));
    EXPECT_EQ(Cancel(dialog).text(), QStringLiteral("Cancel"));
    EXPECT_EQ(Part<QLabel>(dialog, "languageLabel").text(), QStringLiteral("Language"));
    EXPECT_EQ(Part<QLabel>(dialog, "linksAtOnceLabel").text(), QStringLiteral("Links checked at once"));
    EXPECT_EQ(Part<QLabel>(dialog, "perHostLabel").text(), QStringLiteral("per host"));
    EXPECT_EQ(Follow(dialog).text(), QStringLiteral("Follow the system's dark mode"));
    EXPECT_EQ(Force(dialog).text(), QStringLiteral("Dark mode"));
    EXPECT_EQ(Part<QLabel>(dialog, "timeoutLabel").text(), QStringLiteral("Timeout"));
    dialog.loadSettings(German);
    EXPECT_EQ(Follow(dialog).text(), QStringLiteral("Dem Dunkelmodus des Systems folgen"));
    EXPECT_EQ(Force(dialog).text(), QStringLiteral("Dunkelmodus"));
    EXPECT_EQ(Part<QLabel>(dialog, "timeoutLabel").text(), QStringLiteral("Zeitlimit"));
}

TEST(Preferences, ShowsTheStoredValuesAndOkStoresWhatIsShown) {
    test::TempEnvironment env;
    StoredSettings{7, 20, false, true, 12, 3}.Write();
    WhenModalShows<PreferencesDialog>([](PreferencesDialog* dialog) {
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Optionen"));
        EXPECT_EQ(Language(*dialog).currentIndex(), 0);
        EXPECT_FALSE(Follow(*dialog).isChecked());
        EXPECT_TRUE(Force(*dialog).isChecked());
        EXPECT_TRUE(Force(*dialog).isEnabled());
        EXPECT_EQ(Timeout(*dialog).value(), 20);
        EXPECT_EQ(Jobs(*dialog).value(), 12);
        EXPECT_EQ(PerHost(*dialog).value(), 3);

        Follow(*dialog).click(); // follow the system: "Dark mode" greys out and keeps its tick
        EXPECT_FALSE(Force(*dialog).isEnabled());
        EXPECT_TRUE(Force(*dialog).isChecked());
        Language(*dialog).setCurrentIndex(1);
        Timeout(*dialog).setValue(5);
        Jobs(*dialog).setValue(1);
        PerHost(*dialog).setValue(50);
        Ok(*dialog).click();
    });
    EXPECT_EQ(RunPreferencesDialog(nullptr, German), std::optional<TInterfaceLanguage>(English));
    EXPECT_EQ(StoredSettings::Read(), (StoredSettings{9, 5, true, true, 1, 50}));
}

TEST(Preferences, OkWithoutChangesStillStoresEveryValue) {
    test::TempEnvironment env;
    RegWriteBool(reg::SettingsKey, "FollowDarkMode", true);
    RegWriteInteger(reg::SettingsKey, "CheckTimeout", 10);
    WhenModalShows<PreferencesDialog>([](PreferencesDialog* dialog) {
        ASSERT_NE(dialog, nullptr);
        EXPECT_FALSE(Force(*dialog).isEnabled());
        Ok(*dialog).click();
    });
    EXPECT_EQ(RunPreferencesDialog(nullptr, English), std::optional<TInterfaceLanguage>(English));
    for (const char* name : {"ForceDarkMode", "CheckJobs", "CheckPerHost"})
        EXPECT_TRUE(RegValueExists(reg::SettingsKey, name)) << name;
    EXPECT_EQ(StoredSettings::Read(), (StoredSettings{9, 10, true, false, 8, 4}));
}

TEST(Preferences, CancelOrClosingStoresNothing) {
    const std::function<void(PreferencesDialog*)> endings[] = {
        [](PreferencesDialog* dialog) { Cancel(*dialog).click(); },
        [](PreferencesDialog* dialog) { dialog->close(); },
    };
    for (const auto& end : endings) {
        test::TempEnvironment env;
        const StoredSettings before{9, 10, true, false};
        before.Write();
        WhenModalShows<PreferencesDialog>([&end](PreferencesDialog* dialog) {
            ASSERT_NE(dialog, nullptr);
            Language(*dialog).setCurrentIndex(0);
            Follow(*dialog).click();
            Timeout(*dialog).setValue(3);
            Jobs(*dialog).setValue(2);
            end(dialog);
        });
        EXPECT_EQ(RunPreferencesDialog(nullptr, English), std::nullopt);
        EXPECT_EQ(StoredSettings::Read(), before);
    }
}

// On by default: a public page may not lead a check into the local network.
TEST(Preferences, TheLocalNetworkRuleIsShownStoredAndUsed) {
    test::TempEnvironment env;
    EXPECT_EQ(PrivateAddressRuleFromSettings(), PrivateAddressRule::RefuseAfterPublic);
    WhenModalShows<PreferencesDialog>([](PreferencesDialog* dialog) {
        ASSERT_NE(dialog, nullptr);
        QCheckBox& box = Part<QCheckBox>(*dialog, "noLocalNetworkBox");
        EXPECT_EQ(box.text(), QStringLiteral("Don't follow links into the local network"));
        EXPECT_TRUE(box.isChecked());
        box.click();
        Ok(*dialog).click();
    });
    ASSERT_TRUE(RunPreferencesDialog(nullptr, English));
    EXPECT_FALSE(RegReadBool(reg::SettingsKey, "NoLocalNetworkRedirects"));
    EXPECT_EQ(PrivateAddressRuleFromSettings(), PrivateAddressRule::Allow);
}

TEST(Preferences, StoredValuesOutsideTheirRangeShowAreUsedAndAreStoredAsTheLimit) {
    struct Case {
        const char* name;
        std::int32_t stored;
        std::int32_t shown;
        QSpinBox& (*box)(const QDialog&);
    };
    for (const Case c : {Case{"CheckTimeout", 0, 1, Timeout}, Case{"CheckTimeout", 100, 30, Timeout},
                         Case{"CheckTimeout", -7, 1, Timeout}, Case{"CheckJobs", 0, 1, Jobs},
                         Case{"CheckJobs", 51, 50, Jobs}, Case{"CheckPerHost", 99, 50, PerHost}}) {
        SCOPED_TRACE(std::string(c.name) + " " + std::to_string(c.stored));
        test::TempEnvironment env;
        RegWriteInteger(reg::SettingsKey, c.name, c.stored);
        const TCheckOptions used = CheckOptionsFromSettings();
        const std::int32_t usedValue = c.box == Timeout
                                           ? static_cast<std::int32_t>(used.Timeout.count() / 1000)
                                       : c.box == Jobs ? static_cast<std::int32_t>(used.Jobs)
                                                       : static_cast<std::int32_t>(used.PerHost);
        EXPECT_EQ(usedValue, c.shown) << "the run uses what Preferences shows";
        WhenModalShows<PreferencesDialog>([&c](PreferencesDialog* dialog) {
            ASSERT_NE(dialog, nullptr);
            EXPECT_EQ(c.box(*dialog).value(), c.shown);
            Ok(*dialog).click();
        });
        ASSERT_TRUE(RunPreferencesDialog(nullptr, English));
        EXPECT_EQ(RegReadInteger(reg::SettingsKey, c.name), c.shown);
    }
}

} // namespace
} // namespace bvlc
