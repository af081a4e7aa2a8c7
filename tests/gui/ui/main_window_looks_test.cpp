#include "core/platform/app_dark_mode.h"
#include "core/settings/registry.h"
#include "core/settings/registry_keys.h"
#include "gui/app/drop_zone.h"
#include "gui/app/link_grid_view.h"
#include "gui/app/link_status_bar.h"
#include "gui/main_window_fixture.h"
#include "gui/ui/about_form.h"
#include "gui/ui/app_style.h"
#include "gui/ui/corner_mark.h"
#include "gui/ui/corner_obj.h"
#include "gui/ui/language_tables.h"
#include "gui/ui/modal_helper.h"
#include "gui/ui/settings_form.h"
#include "gui/ui/stay_on_top.h"
#include "gui/ui/theme_colours.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>

namespace bvlc {
namespace {

using test::WhenModalShows;

// Every translated caption and text field of the main window, in one list.
QStringList Texts(const TForm2& f) {
    return {f.STR_InternetAvailable,
            f.STR_InternetNotAvailable,
            f.STR_TimedOut,
            f.STR_LinkIsOK,
            f.STR_LinkIsDead,
            f.STR_ServerError,
            f.Str_Supported,
            f.Str_Unsupported,
            f.Str_UnknownSupport,
            f.File2->title(),
            f.Close1->text(),
            f.Edit1->title(),
            f.Copy1->text(),
            f.Paste1->text(),
            f.Cut1->text(),
            f.Delete1->text(),
            f.Openlink1->text(),
            f.Check1->text(),
            f.Settings1->title(),
            f.Preferences1->text(),
            f.Help1->title(),
            f.About1->text(),
            f.Copy2->text(),
            f.Paste2->text(),
            f.Cut2->text(),
            f.Delete2->text(),
            f.Openlink2->text(),
            f.BackgroundLabel->text(),
            f.BackgroundLabel2->text()};
}

const QStringList German{
    QStringLiteral("Internet verfügbar"),
    QStringLiteral("Internet nicht verfügbar"),
    QStringLiteral("Verbindungs-Timeout"),
    QStringLiteral("Link ist OK"),
    QStringLiteral("Link ist tot"),
    QStringLiteral("Server-Fehler"),
    QStringLiteral("Status-Erkennung wird unterstützt"),
    QStringLiteral("Status-Erkennung wird nicht unterstützt"),
    QStringLiteral("Status-Erkennung unbekannt"),
    QStringLiteral("Datei"),
    QStringLiteral("Schließen"),
    QStringLiteral("Bearbeiten"),
    QStringLiteral("Kopieren"),
    QStringLiteral("Einfügen"),
    QStringLiteral("Ausschneiden"),
    QStringLiteral("Löschen"),
    QStringLiteral("Link öffnen"),
    QStringLiteral("Links überprüfen"),
    QStringLiteral("Einstellungen"),
    QStringLiteral("Optionen"),
    QStringLiteral("Hilfe"),
    QStringLiteral("Über"),
    QStringLiteral("Kopieren"),
    QStringLiteral("Einfügen"),
    QStringLiteral("Ausschneiden"),
    QStringLiteral("Löschen"),
    QStringLiteral("Link öffnen"),
    QStringLiteral("Drag & Drop Web-Links"),
    QStringLiteral("oder Copy & Paste Web-Links"),
};

// "Paste" for the main-menu item too: the designed English caption, not a misspelling of it.
const QStringList English{
    QStringLiteral("Internet available"),
    QStringLiteral("Internet not available"),
    QStringLiteral("Connection timed out"),
    QStringLiteral("Link is OK"),
    QStringLiteral("Link is dead"),
    QStringLiteral("Server error"),
    QStringLiteral("Status detection supported"),
    QStringLiteral("Status detection not supported"),
    QStringLiteral("Status detection unknown"),
    QStringLiteral("File"),
    QStringLiteral("Close"),
    QStringLiteral("Edit"),
    QStringLiteral("Copy"),
    QStringLiteral("Paste"),
    QStringLiteral("Cut"),
    QStringLiteral("Delete"),
    QStringLiteral("Open link"),
    QStringLiteral("Check links"),
    QStringLiteral("Settings"),
    QStringLiteral("Preferences"),
    QStringLiteral("Help"),
    QStringLiteral("About"),
    QStringLiteral("Copy"),
    QStringLiteral("Paste"),
    QStringLiteral("Cut"),
    QStringLiteral("Delete"),
    QStringLiteral("Open link"),
    QStringLiteral("Drag & Drop web links"),
    QStringLiteral("or Copy & Paste web links"),
};

using MainWindowLooks = test::MainWindowTest;

TEST_F(MainWindowLooks, SwitchingTheLanguageChangesEveryCaptionBothWays) {
    form().SetLanguageGerman();
    EXPECT_EQ(Texts(form()), German);
    form().SetLanguageEnglish();
    EXPECT_EQ(Texts(form()), English);
    form().SetLanguageGerman();
    EXPECT_EQ(Texts(form()), German);
    // Stays as designed in both languages.
    EXPECT_EQ(form().Stayontop1->text(), QStringLiteral("Stay on top"));
}

TEST_F(MainWindowLooks, DropZoneLabelsStayCentredAfterALanguageSwitch) {
    form().SetLanguageGerman();
    const QLabel& label = *form().BackgroundLabel;
    EXPECT_NEAR(label.x() + label.width() / 2, form().DropZone->width() / 2, 1);
}

TEST_F(MainWindowLooks, PreferencesOkAppliesLanguageAndStyleAndCancelChangesNothing) {
    RegWriteBool(reg::SettingsKey, "FollowDarkMode", false);
    form().CurrentLanguage = LanguageEnglish;
    form().SetLanguageEnglish();
    form().ApplyTheme();
    ASSERT_FALSE(form().UseDarkSkin);

    WhenModalShows<TSettingsForm>([](TSettingsForm* dialog) {
        ASSERT_NE(dialog, nullptr);
        dialog->ComboBox1->setCurrentIndex(0);
        dialog->CheckBox2->setChecked(true);
        dialog->Button2->click();
    });
    form().Preferences1Click();
    EXPECT_EQ(form().CurrentLanguage, LanguageEnglish);
    EXPECT_EQ(Texts(form()), English);
    EXPECT_FALSE(form().UseDarkSkin);

    WhenModalShows<TSettingsForm>([](TSettingsForm* dialog) {
        ASSERT_NE(dialog, nullptr);
        dialog->ComboBox1->setCurrentIndex(0);
        dialog->CheckBox2->setChecked(true);
        dialog->Button1->click();
    });
    form().Preferences1Click();
    EXPECT_EQ(form().CurrentLanguage, LanguageGerman);
    EXPECT_EQ(Texts(form()), German);
    EXPECT_TRUE(form().UseDarkSkin);
    EXPECT_EQ(ActiveStyleName(), DarkStyleName);
    EXPECT_EQ(RegReadInteger(reg::SettingsKey, "LanguageID"), LanguageGerman);
    SetActiveStyle(LightStyleName);
}

struct Recoloured {
    std::optional<QColor> web, webOff, ping1, ping5, check, checkDisabled, copy, link;
    int watermark;
    QColor label, label2;
    bool darkPanel;
    friend bool operator==(const Recoloured&, const Recoloured&) = default;
};

Recoloured ReadRecoloured(TForm2& f) {
    return {f.StatusBarIconImageList.FixedColor(status_bar_icon::Web),
            f.StatusBarIconImageList.FixedColor(status_bar_icon::WebOff),
            f.LinkStatusImageList.FixedColor(status_icon::FirstPing),
            f.LinkStatusImageList.FixedColor(status_icon::FirstPing + 4),
            f.MenuIconImageList.FixedColor(menu_icon::CheckEnabled),
            f.MenuIconImageList.FixedColor(menu_icon::CheckDisabled),
            f.MenuIconImageList.FixedColor(menu_icon::Copy),
            f.MenuIconImageList.FixedColor(menu_icon::Link),
            f.BackSVGIconImage->Opacity(),
            f.BackgroundLabel->palette().color(QPalette::WindowText),
            f.BackgroundLabel2->palette().color(QPalette::WindowText),
            f.UseDarkSkin};
}

// What the window shows for a style: every recoloured target, from the style's colour table.
Recoloured Expected(ThemeStyle style, const QPalette& palette, std::optional<QColor> disabledCheck) {
    const ThemeColours c = ThemeColoursFor(style, palette);
    return {c.internetAvailable, c.internetNotAvailable, c.pingFrames,     c.pingFrames,
            c.checkEnabled,      disabledCheck,          c.editCommands,   c.editCommands,
            c.watermarkOpacity,  c.dropZoneLabels,       c.dropZoneLabels, style == ThemeStyle::Dark};
}

TEST_F(MainWindowLooks, RecolouringIsCompleteInBothDirections) {
    // The disabled Check icon keeps its designed colour in both styles.
    const std::optional<QColor> designedDisabledCheck =
        form().MenuIconImageList.FixedColor(menu_icon::CheckDisabled);
    const Recoloured light = Expected(ThemeStyle::Light, LightStylePalette(), designedDisabledCheck);
    const Recoloured dark = Expected(ThemeStyle::Dark, DarkStylePalette(), designedDisabledCheck);
    ASSERT_NE(light, dark);
    RegWriteBool(reg::SettingsKey, "FollowDarkMode", false);
    for (bool forceDark : {false, true, false}) {
        RegWriteBool(reg::SettingsKey, "ForceDarkMode", forceDark);
        form().ApplyTheme();
        EXPECT_EQ(ReadRecoloured(form()), forceDark ? dark : light) << "dark " << forceDark;
        // The grid's header sits on the style's button-shadow colour.
        const QPalette active = forceDark ? DarkStylePalette() : LightStylePalette();
        EXPECT_EQ(form().GridView1->horizontalHeader()->palette().color(QPalette::Button),
                  active.color(QPalette::Dark))
            << "dark " << forceDark;
    }
}

TEST_F(MainWindowLooks, ThemeFollowsTheSystemWhenAskedTo) {
    struct Case {
        bool follow, force;
        std::optional<int> appsUseLightTheme; // empty: no value, and no desktop to ask
        bool dark;
    };
    const Case cases[] = {
        {true, true, 1, false},
        {false, true, 1, true},
        {false, false, 0, false},
        {true, false, 0, true},
        {true, false, std::nullopt, false},
    };
    environment_.set("DBUS_SESSION_BUS_ADDRESS", std::nullopt);
    for (const Case& c : cases) {
        RegWriteBool(reg::SettingsKey, "FollowDarkMode", c.follow);
        RegWriteBool(reg::SettingsKey, "ForceDarkMode", c.force);
        if (c.appsUseLightTheme)
            RegWriteInteger(PersonalizeKey, "AppsUseLightTheme", *c.appsUseLightTheme);
        else
            RegDeleteValue(PersonalizeKey, "AppsUseLightTheme");
        form().ApplyTheme();
        EXPECT_EQ(form().UseDarkSkin, c.dark) << c.follow << c.force;
    }
    SetActiveStyle(LightStyleName);
}

TEST_F(MainWindowLooks, CornersStartAtTheZoneEdgesAndComeToRestAroundItsCentre) {
    ASSERT_NE(form().CornerObj, nullptr);
    form().CornerStartTimer.stop();
    form().resize(821, 474 + form().menuBar()->height());
    QApplication::processEvents();
    form().CornerObj->SetSize(form().ClientSize());
    EXPECT_EQ(form().CornerLT->pos(), QPoint(0, 0));
    const QWidget& zone = *form().DropZone;
    EXPECT_EQ(form().CornerRB->geometry().bottom(), zone.height() - 1); // stands on the status bar

    int ticks = 0;
    form().CornerStartTimer.start();
    while (form().CornerStartTimer.isActive() && ticks < 200) {
        form().CornerStartTimerTimer();
        ++ticks;
    }
    EXPECT_FALSE(form().CornerStartTimer.isActive());
    const QRect framed = form().CornerLT->geometry().united(form().CornerRB->geometry());
    EXPECT_EQ(framed.size(), QSize(400, 300));
    EXPECT_NEAR(framed.center().x(), zone.width() / 2, 1);
    EXPECT_NEAR(framed.center().y(), zone.height() / 2, 1);

    form().resize(1000, 700);
    QApplication::processEvents();
    const QRect moved = form().CornerLT->geometry().united(form().CornerRB->geometry());
    EXPECT_EQ(moved.size(), QSize(400, 300));
    EXPECT_NEAR(moved.center().x(), zone.width() / 2, 1);
}

TEST_F(MainWindowLooks, StayOnTopSurvivesAModalDialog) {
    form().Stayontop1->trigger();
    ASSERT_TRUE(form().Stayontop1->isChecked());
    EXPECT_TRUE(IsStayOnTop(form()));
    bool topmostWhileOpen = true;
    WhenModalShows<TAbout>([this, &topmostWhileOpen](TAbout* about) {
        ASSERT_NE(about, nullptr);
        topmostWhileOpen = IsStayOnTop(form());
        about->Button1->click();
    });
    form().About1Click();
    EXPECT_FALSE(topmostWhileOpen);
    EXPECT_TRUE(IsStayOnTop(form()));
    EXPECT_TRUE(form().Stayontop1->isChecked());
    form().Stayontop1->trigger();
    EXPECT_FALSE(IsStayOnTop(form()));
}

} // namespace
} // namespace bvlc
