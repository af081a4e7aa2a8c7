#include "gui/ui/settings_form.h"

#include "core/settings/proxy_setting.h"
#include "core/settings/registry.h"
#include "core/settings/registry_hive.h"
#include "core/settings/registry_keys.h"
#include "core/settings/settings_table.h"
#include "gui/app/list/check_controller.h"
#include "gui/ui/modal_helper.h"
#include "gui/ui/network_proxy.h"
#include "gui/ui/proxy_password.h"
#include "support/file_text.h"
#include "support/secret_service.h"
#include "support/temp_environment.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

namespace bvlc {
namespace {

using test::whenModalShows;

constexpr InterfaceLanguage German = InterfaceLanguage::German;
constexpr InterfaceLanguage English = InterfaceLanguage::English;

// Six stored settings as one comparable value. It is filled by position: {7, 20, false, true, 12,
// 3} means German, 20 seconds, not following, forced dark, 12 links at once and 3 per host. The
// defaults of 8 and 4 match what the dialog stores when neither count has been set, so tests that
// leave them out rely on them.
struct StoredSettings {
    std::int32_t language;
    std::int32_t timeout;
    bool follow;
    bool force;
    std::int32_t jobs = 8;
    std::int32_t perHost = 4;

    static StoredSettings read() {
        return {regReadInteger(reg::SettingsKey, "LanguageID"),
                regReadInteger(reg::SettingsKey, "CheckTimeout"),
                regReadBool(reg::SettingsKey, "FollowDarkMode"),
                regReadBool(reg::SettingsKey, "ForceDarkMode"),
                regReadInteger(reg::SettingsKey, "CheckJobs"),
                regReadInteger(reg::SettingsKey, "CheckPerHost")};
    }
    // Writes all six values, so that a later comparison with read() does not depend on defaults.
    void write() const {
        regWriteInteger(reg::SettingsKey, "LanguageID", language);
        regWriteInteger(reg::SettingsKey, "CheckTimeout", timeout);
        regWriteBool(reg::SettingsKey, "FollowDarkMode", follow);
        regWriteBool(reg::SettingsKey, "ForceDarkMode", force);
        regWriteInteger(reg::SettingsKey, "CheckJobs", jobs);
        regWriteInteger(reg::SettingsKey, "CheckPerHost", perHost);
    }
    friend bool operator==(const StoredSettings&, const StoredSettings&) = default;
};

// Takes a plain QDialog, which gives the accessors below one common signature; name and widget
// type both have to match.
template <typename Widget> Widget& part(const QDialog& dialog, const char* name) {
    Widget* widget = dialog.findChild<Widget*>(QString::fromLatin1(name));
    EXPECT_NE(widget, nullptr) << name;
    return *widget;
}

QCheckBox& follow(const QDialog& d) {
    return part<QCheckBox>(d, "followDarkModeBox");
}
QCheckBox& force(const QDialog& d) {
    return part<QCheckBox>(d, "forceDarkModeBox");
}
QComboBox& language(const QDialog& d) {
    return part<QComboBox>(d, "languageBox");
}
// This accessor, jobs and perHost also serve as function pointers: the range test keeps one in
// each case, both to reach the box and to tell which setting the case is about.
QSpinBox& timeout(const QDialog& d) {
    return part<QSpinBox>(d, "timeoutBox");
}
QSpinBox& jobs(const QDialog& d) {
    return part<QSpinBox>(d, "linksAtOnceBox");
}
QSpinBox& perHost(const QDialog& d) {
    return part<QSpinBox>(d, "perHostBox");
}
QPushButton& ok(const QDialog& d) {
    return part<QPushButton>(d, "okButton");
}
QPushButton& cancel(const QDialog& d) {
    return part<QPushButton>(d, "cancelButton");
}

TEST(Preferences, TranslatesItselfByTheLanguage) {
    test::TempEnvironment env;
    PreferencesDialog dialog;
    dialog.loadSettings(German);
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Optionen"));
    EXPECT_EQ(ok(dialog).text(), QStringLiteral("OK"));
    EXPECT_EQ(cancel(dialog).text(), QStringLiteral("Abbrechen"));
    EXPECT_EQ(part<QLabel>(dialog, "languageLabel").text(), QStringLiteral("Sprache"));
    EXPECT_EQ(part<QLabel>(dialog, "linksAtOnceLabel").text(), QStringLiteral("Gleichzeitig geprüfte Links"));
    EXPECT_EQ(part<QLabel>(dialog, "perHostLabel").text(), QStringLiteral("davon pro Host"));
    // The same dialog is loaded again, so captions left from the first language would show; the
    // return to German below checks the other direction.
    dialog.loadSettings(English);
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Preferences"));
    EXPECT_EQ(cancel(dialog).text(), QStringLiteral("Cancel"));
    EXPECT_EQ(part<QLabel>(dialog, "languageLabel").text(), QStringLiteral("Language"));
    EXPECT_EQ(part<QLabel>(dialog, "linksAtOnceLabel").text(), QStringLiteral("Links checked at once"));
    EXPECT_EQ(part<QLabel>(dialog, "perHostLabel").text(), QStringLiteral("per host"));
    EXPECT_EQ(follow(dialog).text(), QStringLiteral("Follow the system's dark mode"));
    EXPECT_EQ(force(dialog).text(), QStringLiteral("Dark mode"));
    EXPECT_EQ(part<QLabel>(dialog, "timeoutLabel").text(), QStringLiteral("Timeout"));
    dialog.loadSettings(German);
    EXPECT_EQ(follow(dialog).text(), QStringLiteral("Dem Dunkelmodus des Systems folgen"));
    EXPECT_EQ(force(dialog).text(), QStringLiteral("Dunkelmodus"));
    EXPECT_EQ(part<QLabel>(dialog, "timeoutLabel").text(), QStringLiteral("Zeitlimit"));
}

TEST(Preferences, ShowsTheStoredValuesAndOkStoresWhatIsShown) {
    test::TempEnvironment env;
    StoredSettings{7, 20, false, true, 12, 3}.write();
    // The action runs inside runPreferencesDialog further down, so the checks in here come before
    // those on the return value and the registry.
    whenModalShows<PreferencesDialog>([](PreferencesDialog* dialog) {
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Optionen"));
        EXPECT_EQ(language(*dialog).currentIndex(), 0);
        EXPECT_FALSE(follow(*dialog).isChecked());
        EXPECT_TRUE(force(*dialog).isChecked());
        EXPECT_TRUE(force(*dialog).isEnabled());
        EXPECT_EQ(timeout(*dialog).value(), 20);
        EXPECT_EQ(jobs(*dialog).value(), 12);
        EXPECT_EQ(perHost(*dialog).value(), 3);

        follow(*dialog).click(); // follow the system: "Dark mode" greys out and keeps its tick
        // Disabling must not clear the tick: the hidden choice is stored with the rest and applies
        // again when following is switched off.
        EXPECT_FALSE(force(*dialog).isEnabled());
        EXPECT_TRUE(force(*dialog).isChecked());
        language(*dialog).setCurrentIndex(1);
        timeout(*dialog).setValue(5);
        jobs(*dialog).setValue(1);
        perHost(*dialog).setValue(50);
        ok(*dialog).click();
    });
    // German goes in and English comes out, so the result is the choice made in the box and not
    // the argument.
    EXPECT_EQ(runPreferencesDialog(nullptr, German), std::optional<InterfaceLanguage>(English));
    // The fourth value is still true although its box was greyed out when OK was clicked.
    EXPECT_EQ(StoredSettings::read(), (StoredSettings{9, 5, true, true, 1, 50}));
}

TEST(Preferences, OkWithoutChangesStillStoresEveryValue) {
    test::TempEnvironment env;
    regWriteBool(reg::SettingsKey, "FollowDarkMode", true);
    regWriteInteger(reg::SettingsKey, "CheckTimeout", 10);
    whenModalShows<PreferencesDialog>([](PreferencesDialog* dialog) {
        ASSERT_NE(dialog, nullptr);
        // Disabled from the start, because following was stored as true; the state depends on the
        // loaded value and not just on a click.
        EXPECT_FALSE(force(*dialog).isEnabled());
        ok(*dialog).click();
    });
    EXPECT_EQ(runPreferencesDialog(nullptr, English), std::optional<InterfaceLanguage>(English));
    // The test did not write these three, so their presence shows that OK stores untouched
    // defaults too.
    for (const char* name : {"ForceDarkMode", "CheckJobs", "CheckPerHost"})
        EXPECT_TRUE(regValueExists(reg::SettingsKey, name)) << name;
    EXPECT_EQ(StoredSettings::read(), (StoredSettings{9, 10, true, false, 8, 4}));
}

TEST(Preferences, CancelOrClosingStoresNothing) {
    const std::function<void(PreferencesDialog*)> endings[] = {
        [](PreferencesDialog* dialog) { cancel(*dialog).click(); },
        [](PreferencesDialog* dialog) { dialog->close(); },
    };
    for (const auto& end : endings) {
        // A new environment for each ending, so that nothing left by the first can affect the
        // second.
        test::TempEnvironment env;
        const StoredSettings before{9, 10, true, false};
        before.write();
        whenModalShows<PreferencesDialog>([&end](PreferencesDialog* dialog) {
            ASSERT_NE(dialog, nullptr);
            // Each edit differs from what is stored (English to German, following to not
            // following, 10 to 3, 8 to 2), so any value written in spite of the cancel would break
            // the comparison with before.
            language(*dialog).setCurrentIndex(0);
            follow(*dialog).click();
            timeout(*dialog).setValue(3);
            jobs(*dialog).setValue(2);
            end(dialog);
        });
        EXPECT_EQ(runPreferencesDialog(nullptr, English), std::nullopt);
        EXPECT_EQ(StoredSettings::read(), before);
    }
}

// On by default: a public page may not lead a check into the local network.
TEST(Preferences, TheLocalNetworkRuleIsShownStoredAndUsed) {
    test::TempEnvironment env;
    // Nothing has been stored yet, so this is the default rule, and the ticked box below has to
    // agree with it.
    EXPECT_EQ(privateAddressRuleFromSettings(), PrivateAddressRule::RefuseAfterPublic);
    whenModalShows<PreferencesDialog>([](PreferencesDialog* dialog) {
        ASSERT_NE(dialog, nullptr);
        QCheckBox& box = part<QCheckBox>(*dialog, "noLocalNetworkBox");
        EXPECT_EQ(box.text(), QStringLiteral("Don't follow links into the local network"));
        EXPECT_TRUE(box.isChecked());
        // The box starts ticked, so one click clears it; OK then stores false, which the check
        // reads as Allow.
        box.click();
        ok(*dialog).click();
    });
    ASSERT_TRUE(runPreferencesDialog(nullptr, English));
    EXPECT_FALSE(regReadBool(reg::SettingsKey, "NoLocalNetworkRedirects"));
    EXPECT_EQ(privateAddressRuleFromSettings(), PrivateAddressRule::Allow);
}

// An out-of-range value is pulled to the nearest limit in three places: in the options for a
// check, in the box and, after OK, in the registry. A stored timeout of 100 is used as 30, shown
// as 30 and written back as 30; -7 becomes 1.
TEST(Preferences, StoredValuesOutsideTheirRangeShowAreUsedAndAreStoredAsTheLimit) {
    struct Case {
        const char* name;
        std::int32_t stored;
        std::int32_t shown;
        // The accessor of the box that shows this setting; its address also selects the option to
        // compare below.
        QSpinBox& (*box)(const QDialog&);
    };
    for (const Case c : {Case{"CheckTimeout", 0, 1, timeout}, Case{"CheckTimeout", 100, 30, timeout},
                         Case{"CheckTimeout", -7, 1, timeout}, Case{"CheckJobs", 0, 1, jobs},
                         Case{"CheckJobs", 51, 50, jobs}, Case{"CheckPerHost", 99, 50, perHost}}) {
        // Names the case in each failure message, for example "CheckTimeout 100".
        SCOPED_TRACE(std::string(c.name) + " " + std::to_string(c.stored));
        test::TempEnvironment env;
        regWriteInteger(reg::SettingsKey, c.name, c.stored);
        // Read before the dialog opens, while the registry still holds the raw value; after OK the
        // limit would already be stored and the check would prove nothing.
        const CheckOptions used = checkOptionsFromSettings();
        // The option holds its timeout in milliseconds and the setting in seconds, so 30000 is
        // compared as 30.
        const std::int32_t usedValue = c.box == timeout
                                           ? static_cast<std::int32_t>(used.timeout.count() / 1000)
                                       : c.box == jobs ? static_cast<std::int32_t>(used.jobs)
                                                       : static_cast<std::int32_t>(used.perHost);
        EXPECT_EQ(usedValue, c.shown) << "the run uses what Preferences shows";
        whenModalShows<PreferencesDialog>([&c](PreferencesDialog* dialog) {
            ASSERT_NE(dialog, nullptr);
            EXPECT_EQ(c.box(*dialog).value(), c.shown);
            // OK without an edit is enough to replace the stored value by its limit.
            ok(*dialog).click();
        });
        ASSERT_TRUE(runPreferencesDialog(nullptr, English));
        EXPECT_EQ(regReadInteger(reg::SettingsKey, c.name), c.shown);
    }
}

// The waits for throttling hosts: captions in both languages, stored values shown, OK stores them
// (pulled into their ranges).
TEST(Preferences, WaitsRetriesAndPausePerHostAreShownAndStored) {
    test::TempEnvironment env;
    regWriteInteger(reg::SettingsKey, "CheckMaxWait", 300);
    // Above the limit of 5 retries: the box has to show 5, and OK stores that 5 although nobody
    // touches the box. The wait of 300 lies within its range and is shown as stored.
    regWriteInteger(reg::SettingsKey, "CheckRetries", 9);
    whenModalShows<PreferencesDialog>([](PreferencesDialog* dialog) {
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(part<QLabel>(*dialog, "maxWaitLabel").text(),
                  QStringLiteral("Wait for a throttling host up to"));
        EXPECT_EQ(part<QLabel>(*dialog, "retriesLabel").text(), QStringLiteral("Retries"));
        EXPECT_EQ(part<QLabel>(*dialog, "hostPauseLabel").text(), QStringLiteral("Pause per host"));
        EXPECT_EQ(part<QSpinBox>(*dialog, "maxWaitBox").value(), 300);
        EXPECT_EQ(part<QSpinBox>(*dialog, "retriesBox").value(), 5);
        // No pause was stored, so this is the default.
        EXPECT_EQ(part<QSpinBox>(*dialog, "hostPauseBox").value(), 0);
        part<QSpinBox>(*dialog, "maxWaitBox").setValue(60);
        // One above the limit: QSpinBox::setValue pulls 11 down to the box's maximum, so 10 is
        // what gets stored.
        part<QSpinBox>(*dialog, "hostPauseBox").setValue(11);
        ok(*dialog).click();
    });
    ASSERT_TRUE(runPreferencesDialog(nullptr, English));
    EXPECT_EQ(regReadInteger(reg::SettingsKey, "CheckMaxWait"), 60);
    EXPECT_EQ(regReadInteger(reg::SettingsKey, "CheckRetries"), 5);
    EXPECT_EQ(regReadInteger(reg::SettingsKey, "CheckHostPause"), 10);

    // Captions can be read from a dialog that is not shown, so the German texts need no modal run.
    PreferencesDialog german;
    german.loadSettings(German);
    EXPECT_EQ(part<QLabel>(german, "maxWaitLabel").text(),
              QStringLiteral("Auf drosselnden Host warten bis zu"));
    EXPECT_EQ(part<QLabel>(german, "retriesLabel").text(), QStringLiteral("Wiederholungen"));
    EXPECT_EQ(part<QLabel>(german, "hostPauseLabel").text(), QStringLiteral("Pause pro Host"));
}

QComboBox& proxyMode(const QDialog& d) {
    return part<QComboBox>(d, "proxyModeBox");
}
QLineEdit& proxyHost(const QDialog& d) {
    return part<QLineEdit>(d, "proxyHostEdit");
}
QLineEdit& proxyUser(const QDialog& d) {
    return part<QLineEdit>(d, "proxyUserEdit");
}

TEST(Preferences, TheProxyChoiceIsShownAndStoredAndAProxyOfItsOwnNeedsAHost) {
    test::TempEnvironment env;
    ASSERT_TRUE(writeProxySetting({ProxyMode::Http, "proxy.example", 3128, ""}));
    whenModalShows<PreferencesDialog>([](PreferencesDialog* dialog) {
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(proxyMode(*dialog).currentIndex(), 2);
        EXPECT_EQ(proxyMode(*dialog).currentText(), QStringLiteral("HTTP"));
        EXPECT_EQ(proxyHost(*dialog).text(), QStringLiteral("proxy.example"));
        EXPECT_EQ(part<QSpinBox>(*dialog, "proxyPortBox").value(), 3128);
        EXPECT_EQ(part<QLineEdit>(*dialog, "proxyPasswordEdit").echoMode(), QLineEdit::Password);
        EXPECT_TRUE(proxyHost(*dialog).isEnabled());
        proxyMode(*dialog).setCurrentIndex(0);
        EXPECT_FALSE(proxyHost(*dialog).isEnabled());
        EXPECT_FALSE(proxyUser(*dialog).isEnabled());
        proxyMode(*dialog).setCurrentIndex(3);
        proxyHost(*dialog).clear();
        EXPECT_FALSE(ok(*dialog).isEnabled());
        proxyMode(*dialog).setCurrentIndex(1); // none needs no host
        EXPECT_TRUE(ok(*dialog).isEnabled());
        proxyMode(*dialog).setCurrentIndex(3);
        EXPECT_FALSE(ok(*dialog).isEnabled());
        proxyHost(*dialog).setText(QStringLiteral(" 127.0.0.1 "));
        part<QSpinBox>(*dialog, "proxyPortBox").setValue(1080);
        EXPECT_TRUE(ok(*dialog).isEnabled());
        ok(*dialog).click();
    });
    ASSERT_TRUE(runPreferencesDialog(nullptr, English));
    const ProxySetting stored = readProxySetting();
    EXPECT_EQ(stored.mode, ProxyMode::Socks5);
    EXPECT_EQ(stored.host, "127.0.0.1");
    EXPECT_EQ(stored.port, 1080);
    EXPECT_EQ(windowProxy().proxy, std::optional<std::string>("socks5://127.0.0.1:1080/"));

    PreferencesDialog german;
    german.loadSettings(German);
    EXPECT_EQ(part<QGroupBox>(german, "proxyBox").title(), QStringLiteral("Proxy"));
    EXPECT_EQ(proxyMode(german).itemText(0), QStringLiteral("Wie im System"));
    EXPECT_EQ(proxyMode(german).itemText(1), QStringLiteral("Keiner"));
    german.loadSettings(English);
    EXPECT_EQ(proxyMode(german).itemText(0), QStringLiteral("The system's"));
    EXPECT_EQ(proxyMode(german).itemText(1), QStringLiteral("None"));
}

// No secret service on the bus: the box says so, and the password serves this session only.
TEST(Preferences, WithoutASecretStoreThePasswordIsKeptForTheSessionAndTheBoxSaysSo) {
    if (test::SecretService::startedInThisProcess())
        GTEST_SKIP()
            << "a secret service of an earlier test in this program answers: ctest runs each test alone";
    test::TempEnvironment env;
    env.set("DBUS_SESSION_BUS_ADDRESS", "unix:path=" + (env.root() / "no-bus").string());
    forgetProxyPasswordCopy();
    whenModalShows<PreferencesDialog>([](PreferencesDialog* dialog) {
        ASSERT_NE(dialog, nullptr);
        QLabel& note = part<QLabel>(*dialog, "proxyNoteLabel");
        EXPECT_EQ(note.text(), QStringLiteral("The password is kept in the desktop's secret store."));
        proxyMode(*dialog).setCurrentIndex(2);
        proxyHost(*dialog).setText(QStringLiteral("127.0.0.1"));
        proxyUser(*dialog).setText(QStringLiteral("user"));
        emit proxyUser(*dialog).editingFinished();
        EXPECT_EQ(note.text(),
                  QStringLiteral("No secret store runs: the password is kept for this session only."));
        EXPECT_FALSE(note.toolTip().isEmpty());
        part<QLineEdit>(*dialog, "proxyPasswordEdit").setText(QStringLiteral("pa55word"));
        ok(*dialog).click();
    });
    ASSERT_TRUE(runPreferencesDialog(nullptr, English));
    EXPECT_EQ(windowProxy().proxy, std::optional<std::string>("http://user:pa55word@127.0.0.1:8080/"));
    EXPECT_EQ(readSetting(setting::ProxyUser), "user");
    std::string settings;
    for (const auto& entry : std::filesystem::directory_iterator(hive::registryDbPath().parent_path()))
        settings += test::readWholeFile(entry.path());
    EXPECT_EQ(settings.find("pa55word"), std::string::npos);

    PreferencesDialog again;
    again.loadSettings(German);
    EXPECT_EQ(part<QLabel>(again, "proxyNoteLabel").text(),
              QStringLiteral("Kein Schlüsselbund läuft: Das Passwort gilt nur für diese Sitzung."));
    EXPECT_EQ(part<QLineEdit>(again, "proxyPasswordEdit").text(), QStringLiteral("pa55word"));
    forgetProxyPasswordCopy();
}

} // namespace
} // namespace bvlc
