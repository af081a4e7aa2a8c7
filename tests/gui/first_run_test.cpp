// The first start on the real start-up: the licence agreement is answered by the test.

#include "core/platform/single_instance_lock.h"
#include "core/settings/data_block_store.h"
#include "core/settings/registry.h"
#include "core/settings/registry_keys.h"
#include "gui/app/program_run.h"
#include "gui/app/window/main_window.h"
#include "gui/app/window/start_up.h"
#include "gui/support/accepted_licence.h"
#include "gui/ui/language_tables.h"
#include "gui/ui/license_form.h"
#include "gui/ui/modal_helper.h"
#include "gui/ui/update_notifier.h"
#include "support/network_isolation.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QPushButton>

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace bvlc::test {
namespace {

std::optional<std::int32_t> storedLanguageId() {
    if (!regValueExists(reg::SettingsKey, "LanguageID"))
        return std::nullopt;
    return regReadInteger(reg::SettingsKey, "LanguageID");
}

bool storedLicenceAccepted() {
    const std::optional<DataBlock> block = readDataBlock();
    return block && block->licenceAccepted;
}

bool anyMainWindowVisible() {
    for (const QWidget* widget : QApplication::topLevelWidgets()) {
        if (qobject_cast<const MainWindow*>(widget) != nullptr && widget->isVisible())
            return true;
    }
    return false;
}

// Answers the licence dialog with a language choice; counts how often it was asked.
struct ScriptedLicence {
    bool accepts = false;
    InterfaceLanguage choice = InterfaceLanguage::English;
    int asked = 0;
    bool windowVisibleWhenAsked = false;

    LicenseAgreementDialog Dialog() {
        return [this](InterfaceLanguage) -> std::optional<InterfaceLanguage> {
            ++asked;
            windowVisibleWhenAsked = anyMainWindowVisible();
            if (!accepts)
                return std::nullopt;
            return choice;
        };
    }
};

// Notes every main window that is shown, however briefly.
class MainWindowShowWatch : public QObject {
public:
    MainWindowShowWatch() { qApp->installEventFilter(this); }
    ~MainWindowShowWatch() override { qApp->removeEventFilter(this); }
    MainWindowShowWatch(const MainWindowShowWatch&) = delete;
    MainWindowShowWatch& operator=(const MainWindowShowWatch&) = delete;

    int shows = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Show && qobject_cast<MainWindow*>(watched) != nullptr)
            ++shows;
        return false;
    }
};

class FirstStart : public ::testing::Test {
protected:
    // The system language is German, so the settings' own default differs from an English choice.
    FirstStart() { m_environment.set("LANGUAGE", "de_DE"); }

    NetworkTestEnvironment m_environment;
};

TEST_F(FirstStart, AcceptingInTheDialogGoesOnStoresTheChoiceAndIsNotAskedAgain) {
    bool asked = false;
    bool windowVisibleWhenAsked = true;
    whenModalShows<LicenceDialog>([&](LicenceDialog* dialog) {
        ASSERT_NE(dialog, nullptr);
        asked = true;
        windowVisibleWhenAsked = anyMainWindowVisible();
        EXPECT_EQ(dialog->chosenLanguage(), InterfaceLanguage::German)
            << "the system language is preselected";
        dialog->setChosenLanguage(InterfaceLanguage::English);
        dialog->findChild<QPushButton*>(QStringLiteral("acceptButton"))->click();
    });
    {
        const std::unique_ptr<MainWindow> form = startMainWindow(licenseFormDialog()); // the program's own
        EXPECT_TRUE(asked);
        EXPECT_FALSE(windowVisibleWhenAsked) << "the agreement comes before the window";
        ASSERT_NE(form, nullptr);
        EXPECT_TRUE(form->dataBlock().licenceAccepted);
        EXPECT_GE(form->dataBlock().firstStartedAt, 1.0);
        EXPECT_EQ(form->interfaceLanguage(), InterfaceLanguage::English);
        EXPECT_EQ(form->findChild<QAction*>(QStringLiteral("closeAction"))->text(), QStringLiteral("&Quit"))
            << "start-up went on in the chosen language";
        EXPECT_NE(form->findChild<UpdateNotifier*>(QStringLiteral("updateNotifier")), nullptr);
    }
    EXPECT_TRUE(storedLicenceAccepted());
    EXPECT_EQ(storedLanguageId(), 9);

    const std::unique_ptr<MainWindow> next = startMainWindow(licenceNeverAsked());
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(next->interfaceLanguage(), InterfaceLanguage::English);
}

TEST_F(FirstStart, DecliningOrClosingTheDialogStopsStartUpAndAsksAgainNextTime) {
    const struct {
        const char* name;
        void (*answer)(LicenceDialog&);
    } answers[] = {
        {"declined",
         [](LicenceDialog& dialog) {
             dialog.findChild<QPushButton*>(QStringLiteral("declineButton"))->click();
         }},
        {"closed", [](LicenceDialog& dialog) { dialog.close(); }},
    };
    for (const auto& answer : answers) {
        SCOPED_TRACE(answer.name);
        NetworkTestEnvironment environment;
        environment.set("LANGUAGE", "de_DE");
        bool asked = false;
        whenModalShows<LicenceDialog>([&](LicenceDialog* dialog) {
            ASSERT_NE(dialog, nullptr);
            asked = true;
            dialog->setChosenLanguage(InterfaceLanguage::English);
            answer.answer(*dialog);
        });
        EXPECT_EQ(startMainWindow(licenseFormDialog()), nullptr) << "start-up stopped at the data block";
        EXPECT_TRUE(asked);
        EXPECT_FALSE(anyMainWindowVisible());
        EXPECT_FALSE(storedLicenceAccepted());
        EXPECT_EQ(storedLanguageId(), 7) << "the settings' default, not the declined choice";

        ScriptedLicence again{.accepts = true};
        EXPECT_NE(startMainWindow(again.Dialog()), nullptr);
        EXPECT_EQ(again.asked, 1);
    }
}

TEST_F(FirstStart, DeclinedProgramEndsWithStatusZeroAndNeverShowsTheWindow) {
    ScriptedLicence declining{.accepts = false};
    MainWindowShowWatch watch;
    EXPECT_EQ(runProgram(declining.Dialog()), 0);
    EXPECT_EQ(declining.asked, 1);
    EXPECT_EQ(watch.shows, 0);
    EXPECT_FALSE(SingleInstanceLock().anotherInstanceRuns()) << "the copy's lock went with it";
    EXPECT_FALSE(storedLicenceAccepted());
}

TEST_F(FirstStart, DamagedDataAsksTheAgreementAgain) {
    const struct {
        const char* name;
        void (*damage)(std::vector<std::uint8_t>&);
    } damages[] = {
        {"empty", [](std::vector<std::uint8_t>& value) { value.clear(); }},
        {"salt only", [](std::vector<std::uint8_t>& value) { value.resize(8); }},
        {"cut in half", [](std::vector<std::uint8_t>& value) { value.resize(value.size() / 2); }},
        {"flipped byte", [](std::vector<std::uint8_t>& value) { value[value.size() / 2] ^= 0x40; }},
        {"other salt", [](std::vector<std::uint8_t>& value) { value[0] ^= 0x01; }},
        {"not a block", [](std::vector<std::uint8_t>& value) { value.assign(500, 0xA5); }},
    };
    for (const auto& damage : damages) {
        SCOPED_TRACE(damage.name);
        NetworkTestEnvironment environment;
        storeAcceptedLicence();
        std::vector<std::uint8_t> value =
            regReadStream(reg::SettingsKey, DataValueName).value_or(std::vector<std::uint8_t>{});
        ASSERT_FALSE(value.empty());
        damage.damage(value);
        regWriteStream(reg::SettingsKey, DataValueName, value);

        ScriptedLicence declining{.accepts = false};
        EXPECT_EQ(startMainWindow(declining.Dialog()), nullptr);
        EXPECT_EQ(declining.asked, 1);
        ScriptedLicence accepting{.accepts = true};
        EXPECT_NE(startMainWindow(accepting.Dialog()), nullptr);
        EXPECT_EQ(accepting.asked, 1);
        EXPECT_TRUE(storedLicenceAccepted()) << "the damaged value is replaced";
    }
}

} // namespace
} // namespace bvlc::test
