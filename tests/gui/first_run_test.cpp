// The first start on the real start-up: the licence agreement is answered by the test.

#include "core/platform/single_instance_lock.h"
#include "core/settings/data_block_store.h"
#include "core/settings/registry.h"
#include "core/settings/registry_keys.h"
#include "gui/app/main_window.h"
#include "gui/app/program_run.h"
#include "gui/app/start_up.h"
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

std::optional<std::int32_t> StoredLanguageId() {
    if (!RegValueExists(reg::SettingsKey, "LanguageID"))
        return std::nullopt;
    return RegReadInteger(reg::SettingsKey, "LanguageID");
}

bool StoredLicenceAccepted() {
    const std::optional<TbvLCDataBlock> block = ReadDataBlock();
    return block && block->licenceAccepted;
}

bool AnyMainWindowVisible() {
    for (const QWidget* widget : QApplication::topLevelWidgets()) {
        if (qobject_cast<const MainWindow*>(widget) != nullptr && widget->isVisible())
            return true;
    }
    return false;
}

// Answers the licence dialog with a language choice; counts how often it was asked.
struct ScriptedLicence {
    bool accepts = false;
    TInterfaceLanguage choice = TInterfaceLanguage::English;
    int asked = 0;
    bool windowVisibleWhenAsked = false;

    TLicenseAgreementDialog Dialog() {
        return [this](TInterfaceLanguage) -> std::optional<TInterfaceLanguage> {
            ++asked;
            windowVisibleWhenAsked = AnyMainWindowVisible();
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
    FirstStart() { environment_.set("LANGUAGE", "de_DE"); }

    NetworkTestEnvironment environment_;
};

TEST_F(FirstStart, AcceptingInTheDialogGoesOnStoresTheChoiceAndIsNotAskedAgain) {
    bool asked = false;
    bool windowVisibleWhenAsked = true;
    WhenModalShows<LicenceDialog>([&](LicenceDialog* dialog) {
        ASSERT_NE(dialog, nullptr);
        asked = true;
        windowVisibleWhenAsked = AnyMainWindowVisible();
        EXPECT_EQ(dialog->chosenLanguage(), TInterfaceLanguage::German)
            << "the system language is preselected";
        dialog->setChosenLanguage(TInterfaceLanguage::English);
        dialog->findChild<QPushButton*>(QStringLiteral("acceptButton"))->click();
    });
    {
        const std::unique_ptr<MainWindow> form = startMainWindow(LicenseFormDialog()); // the program's own
        EXPECT_TRUE(asked);
        EXPECT_FALSE(windowVisibleWhenAsked) << "the agreement comes before the window";
        ASSERT_NE(form, nullptr);
        EXPECT_TRUE(form->dataBlock().licenceAccepted);
        EXPECT_GE(form->dataBlock().firstStartedAt, 1.0);
        EXPECT_EQ(form->interfaceLanguage(), TInterfaceLanguage::English);
        EXPECT_EQ(form->findChild<QAction*>(QStringLiteral("closeAction"))->text(), QStringLiteral("&Quit"))
            << "start-up went on in the chosen language";
        EXPECT_NE(form->findChild<TUpdateNotifier*>(QStringLiteral("updateNotifier")), nullptr);
    }
    EXPECT_TRUE(StoredLicenceAccepted());
    EXPECT_EQ(StoredLanguageId(), 9);

    const std::unique_ptr<MainWindow> next = startMainWindow(LicenceNeverAsked());
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(next->interfaceLanguage(), TInterfaceLanguage::English);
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
        WhenModalShows<LicenceDialog>([&](LicenceDialog* dialog) {
            ASSERT_NE(dialog, nullptr);
            asked = true;
            dialog->setChosenLanguage(TInterfaceLanguage::English);
            answer.answer(*dialog);
        });
        EXPECT_EQ(startMainWindow(LicenseFormDialog()), nullptr) << "start-up stopped at the data block";
        EXPECT_TRUE(asked);
        EXPECT_FALSE(AnyMainWindowVisible());
        EXPECT_FALSE(StoredLicenceAccepted());
        EXPECT_EQ(StoredLanguageId(), 7) << "the settings' default, not the declined choice";

        ScriptedLicence again{.accepts = true};
        EXPECT_NE(startMainWindow(again.Dialog()), nullptr);
        EXPECT_EQ(again.asked, 1);
    }
}

TEST_F(FirstStart, DeclinedProgramEndsWithStatusZeroAndNeverShowsTheWindow) {
    ScriptedLicence declining{.accepts = false};
    MainWindowShowWatch watch;
    EXPECT_EQ(RunProgram(declining.Dialog()), 0);
    EXPECT_EQ(declining.asked, 1);
    EXPECT_EQ(watch.shows, 0);
    EXPECT_FALSE(SingleInstanceLock().AnotherInstanceRuns()) << "the copy's lock went with it";
    EXPECT_FALSE(StoredLicenceAccepted());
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
        StoreAcceptedLicence();
        std::vector<std::uint8_t> value =
            RegReadStream(reg::SettingsKey, DataValueName).value_or(std::vector<std::uint8_t>{});
        ASSERT_FALSE(value.empty());
        damage.damage(value);
        RegWriteStream(reg::SettingsKey, DataValueName, value);

        ScriptedLicence declining{.accepts = false};
        EXPECT_EQ(startMainWindow(declining.Dialog()), nullptr);
        EXPECT_EQ(declining.asked, 1);
        ScriptedLicence accepting{.accepts = true};
        EXPECT_NE(startMainWindow(accepting.Dialog()), nullptr);
        EXPECT_EQ(accepting.asked, 1);
        EXPECT_TRUE(StoredLicenceAccepted()) << "the damaged value is replaced";
    }
}

} // namespace
} // namespace bvlc::test
