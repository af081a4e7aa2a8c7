#include "core/settings/app_dark_mode.h"
#include "core/settings/registry.h"
#include "core/settings/registry_keys.h"
#include "gui/app/list/link_grid_view.h"
#include "gui/app/list/link_status_bar.h"
#include "gui/app/window/drop_zone.h"
#include "gui/main_window_fixture.h"
#include "gui/ui/about_form.h"
#include "gui/ui/app_style.h"
#include "gui/ui/contrast.h"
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
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <map>
#include <utility>
#include <vector>

namespace bvlc {
namespace {

using test::whenModalShows;

// Every translated caption and text field of the main window, in one list, found by name as the
// user finds them on the screen. The hints are those the connectivity icon and the grid show.
QStringList texts(test::MainWindowTest& t) {
    QStringList texts;
    t.window().addLinksFromText(QStringLiteral("https://example.com/hint"));
    LinkListModel& model = t.model();
    const auto statusHint = [&model](std::int32_t result) {
        LinkItem item = model.rows()[0];
        item.result = result;
        model.storeResult(0, item);
        return model.index(0, LinkListModel::StatusColumn).data(Qt::ToolTipRole).toString();
    };
    const auto hostHint = [&model](bool supported, bool unsupported) {
        LinkItem item = model.rows()[0];
        item.supported = supported;
        item.unsupported = unsupported;
        item.result = 0;
        model.storeResult(0, item);
        return model.index(0, LinkListModel::HostColumn).data(Qt::ToolTipRole).toString();
    };
    const auto hint = t.statusBar().connectivity()->hintText;
    texts << hint();
    t.m_internet = false;
    texts << hint();
    t.m_internet = true;
    texts << statusHint(link_status::OpenFailed) << statusHint(200) << statusHint(404) << statusHint(503)
          << hostHint(true, false) << hostHint(false, true) << hostHint(false, false);
    for (const char* menu : {"fileMenu", "editMenu", "settingsMenu", "helpMenu"}) {
        texts << t.menu(menu).title();
        for (const QAction* action : t.menu(menu).actions()) {
            // The list commands' captions have a test of their own.
            if (!action->isSeparator() && !action->property("workplace").toBool())
                texts << action->text();
        }
        if (QString::fromLatin1(menu) == QStringLiteral("helpMenu"))
            texts << t.action("checkAction").text();
    }
    texts << t.child<QLabel>("dropZoneCaption")->text() << t.child<QLabel>("dropZoneHint")->text();
    return texts;
}

const QStringList German{
    QStringLiteral("Internet verfügbar"),
    QStringLiteral("Internet nicht verfügbar"),
    QStringLiteral("Zeitüberschreitung (10 s)"), // the status column's words
    QStringLiteral("Link ist OK"),
    QStringLiteral("Link ist tot"),
    QStringLiteral("Server-Fehler"),
    QStringLiteral("Status-Erkennung wird unterstützt"),
    QStringLiteral("Status-Erkennung wird nicht unterstützt"),
    QStringLiteral("Status-Erkennung unbekannt"),
    QStringLiteral("&Datei"),
    QStringLiteral("&Beenden"),
    QStringLiteral("&Bearbeiten"),
    QStringLiteral("&Kopieren"),
    QStringLiteral("&Einfügen"),
    QStringLiteral("&Ausschneiden"),
    QStringLiteral("&Löschen"),
    QStringLiteral("Link ö&ffnen"),
    QStringLiteral("Alles aus&wählen"),
    QStringLiteral("&Einstellungen"),
    QStringLiteral("&Optionen"),
    QStringLiteral("Immer im &Vordergrund"),
    QStringLiteral("&Hilfe"),
    QStringLiteral("&Über"),
    QStringLiteral("&Links überprüfen"),
    QStringLiteral("Drag & Drop Web-Links"),
    QStringLiteral("oder Copy & Paste Web-Links"),
};

// "Paste" for the main-menu item too: the designed English caption, not a misspelling of it.
const QStringList English{
    QStringLiteral("Internet available"),
    QStringLiteral("Internet not available"),
    QStringLiteral("timed out (10 s)"),
    QStringLiteral("Link is OK"),
    QStringLiteral("Link is dead"),
    QStringLiteral("Server error"),
    QStringLiteral("Status detection supported"),
    QStringLiteral("Status detection not supported"),
    QStringLiteral("Status detection unknown"),
    QStringLiteral("&File"),
    QStringLiteral("&Quit"),
    QStringLiteral("&Edit"),
    QStringLiteral("&Copy"),
    QStringLiteral("&Paste"),
    QStringLiteral("Cu&t"),
    QStringLiteral("&Delete"),
    QStringLiteral("&Open link"),
    QStringLiteral("Select &all"),
    QStringLiteral("&Settings"),
    QStringLiteral("&Preferences"),
    QStringLiteral("Stay on &top"),
    QStringLiteral("&Help"),
    QStringLiteral("&About"),
    QStringLiteral("&Check links"),
    QStringLiteral("Drag & Drop web links"),
    QStringLiteral("or Copy & Paste web links"),
};

using MainWindowLooks = test::MainWindowTest;

TEST_F(MainWindowLooks, SwitchingTheLanguageChangesEveryCaptionBothWays) {
    window().setInterfaceLanguage(InterfaceLanguage::German);
    EXPECT_EQ(texts(*this), German);
    window().setInterfaceLanguage(InterfaceLanguage::English);
    EXPECT_EQ(texts(*this), English);
    window().setInterfaceLanguage(InterfaceLanguage::German);
    EXPECT_EQ(texts(*this), German);
}

TEST_F(MainWindowLooks, DropZoneLabelsStayCentredAfterALanguageSwitch) {
    window().setInterfaceLanguage(InterfaceLanguage::German);
    const QLabel& label = *child<QLabel>("dropZoneCaption");
    EXPECT_NEAR(label.x() + label.width() / 2, child<QWidget>("dropZone")->width() / 2, 1);
}

TEST_F(MainWindowLooks, PreferencesOkAppliesLanguageAndStyleAndCancelChangesNothing) {
    regWriteBool(reg::SettingsKey, "FollowDarkMode", false);
    window().setInterfaceLanguage(InterfaceLanguage::English);
    window().applyTheme();
    ASSERT_FALSE(window().isDarkStyle());
    const auto answer = [](const char* button) {
        whenModalShows<PreferencesDialog>([button](PreferencesDialog* dialog) {
            ASSERT_NE(dialog, nullptr);
            dialog->findChild<QComboBox*>(QStringLiteral("languageBox"))->setCurrentIndex(0);
            dialog->findChild<QCheckBox*>(QStringLiteral("forceDarkModeBox"))->setChecked(true);
            dialog->findChild<QPushButton*>(QString::fromLatin1(button))->click();
        });
    };
    answer("cancelButton");
    window().showPreferences();
    EXPECT_EQ(window().interfaceLanguage(), InterfaceLanguage::English);
    EXPECT_EQ(texts(*this), English);
    EXPECT_FALSE(window().isDarkStyle());

    recreateWindow(); // a fresh list for the texts
    answer("okButton");
    window().showPreferences();
    EXPECT_EQ(window().interfaceLanguage(), InterfaceLanguage::German);
    EXPECT_EQ(texts(*this), German);
    EXPECT_TRUE(window().isDarkStyle());
    EXPECT_EQ(activeStyleName(), DarkStyleName);
    EXPECT_EQ(regReadInteger(reg::SettingsKey, "LanguageID"), 7);
    setActiveStyle(LightStyleName);
}

struct Recoloured {
    std::optional<QColor> web, webOff, ping1, ping5, check, checkDisabled, copy, link;
    QColor watermark, label, label2;
    bool darkPanel;
    friend bool operator==(const Recoloured&, const Recoloured&) = default;
};

Recoloured readRecoloured(test::MainWindowTest& t) {
    const ImageLists& icons = t.window().icons();
    return {icons.statusBarIconImageList.fixedColor(status_bar_icon::Web),
            icons.statusBarIconImageList.fixedColor(status_bar_icon::WebOff),
            icons.linkStatusImageList.fixedColor(status_icon::FirstPing),
            icons.linkStatusImageList.fixedColor(status_icon::FirstPing + 4),
            icons.menuIconImageList.fixedColor(menu_icon::CheckEnabled),
            icons.menuIconImageList.fixedColor(menu_icon::CheckDisabled),
            icons.menuIconImageList.fixedColor(menu_icon::Copy),
            icons.menuIconImageList.fixedColor(menu_icon::Link),
            t.child<SvgPicture>("watermark")->colour(),
            t.child<QLabel>("dropZoneCaption")->palette().color(QPalette::WindowText),
            t.child<QLabel>("dropZoneHint")->palette().color(QPalette::WindowText),
            t.window().isDarkStyle()};
}

// What the window shows for a style: every recoloured target, from the style's colour table.
Recoloured Expected(ThemeStyle style, const QPalette& palette, std::optional<QColor> disabledCheck) {
    const ThemeColours c = themeColoursFor(style, palette);
    return {c.internetAvailable, c.internetNotAvailable, c.pingFrames,     c.pingFrames,
            c.checkEnabled,      disabledCheck,          c.editCommands,   c.editCommands,
            c.watermark,         c.dropZoneLabels,       c.dropZoneLabels, style == ThemeStyle::Dark};
}

TEST_F(MainWindowLooks, RecolouringIsCompleteInBothDirections) {
    // The disabled Check icon keeps its designed colour in both styles.
    const std::optional<QColor> designedDisabledCheck =
        window().icons().menuIconImageList.fixedColor(menu_icon::CheckDisabled);
    const Recoloured light = Expected(ThemeStyle::Light, lightStylePalette(), designedDisabledCheck);
    const Recoloured dark = Expected(ThemeStyle::Dark, darkStylePalette(), designedDisabledCheck);
    ASSERT_NE(light, dark);
    regWriteBool(reg::SettingsKey, "FollowDarkMode", false);
    for (bool forceDark : {false, true, false}) {
        regWriteBool(reg::SettingsKey, "ForceDarkMode", forceDark);
        window().applyTheme();
        EXPECT_EQ(readRecoloured(*this), forceDark ? dark : light) << "dark " << forceDark;
        // The grid's header sits on the style's button-shadow colour.
        const QPalette active = forceDark ? darkStylePalette() : lightStylePalette();
        EXPECT_EQ(grid().horizontalHeader()->palette().color(QPalette::Button), active.color(QPalette::Dark))
            << "dark " << forceDark;
    }
}

// The empty window's picture, measured in the rendered drop zone of each style: its strokes (the
// commonest colour after the ground) stand out from the ground enough to be seen, less than a
// mark, and the drop zone's words read as text where they cross them.
TEST_F(MainWindowLooks, TheEmptyWindowsPictureIsSeenInBothStyles) {
    regWriteBool(reg::SettingsKey, "FollowDarkMode", false);
    for (bool dark : {false, true}) {
        SCOPED_TRACE(dark ? "dark" : "light");
        regWriteBool(reg::SettingsKey, "ForceDarkMode", dark);
        window().applyTheme();
        QApplication::processEvents();
        QWidget& zone = *child<QWidget>("dropZone");
        ASSERT_TRUE(zone.isVisible());
        const QImage image = zone.grab().toImage();
        std::map<QRgb, int> counts;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                ++counts[image.pixel(x, y)];
        std::vector<std::pair<int, QRgb>> byCount;
        for (const auto& [colour, count] : counts)
            byCount.emplace_back(count, colour);
        ASSERT_GE(byCount.size(), 2U);
        std::partial_sort(byCount.begin(), byCount.begin() + 2, byCount.end(), std::greater<>());
        const QColor ground(byCount[0].second);
        const QColor picture(byCount[1].second);
        const double seen = contrastRatio(picture, ground);
        EXPECT_GE(seen, 1.5) << picture.name().toStdString() << " on " << ground.name().toStdString();
        EXPECT_LT(seen, MarkContrast);
        const QColor words = child<QLabel>("dropZoneCaption")->palette().color(QPalette::WindowText);
        EXPECT_GE(contrastRatio(words, picture), TextContrast) << words.name().toStdString();
        EXPECT_GE(contrastRatio(words, ground), TextContrast) << words.name().toStdString();
        std::printf("[   FIGURE ] %s picture %s on %s: %.2f:1; words %s on the picture %.2f:1, on the ground "
                    "%.2f:1\n",
                    dark ? "dark" : "light", qPrintable(picture.name()), qPrintable(ground.name()), seen,
                    qPrintable(words.name()), contrastRatio(words, picture), contrastRatio(words, ground));
    }
    setActiveStyle(LightStyleName);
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
    m_environment.set("DBUS_SESSION_BUS_ADDRESS", std::nullopt);
    for (const Case& c : cases) {
        regWriteBool(reg::SettingsKey, "FollowDarkMode", c.follow);
        regWriteBool(reg::SettingsKey, "ForceDarkMode", c.force);
        if (c.appsUseLightTheme)
            regWriteInteger(PersonalizeKey, "AppsUseLightTheme", *c.appsUseLightTheme);
        else
            regDeleteValue(PersonalizeKey, "AppsUseLightTheme");
        window().applyTheme();
        EXPECT_EQ(window().isDarkStyle(), c.dark) << c.follow << c.force;
    }
    setActiveStyle(LightStyleName);
}

TEST_F(MainWindowLooks, CornersStartAtTheZoneEdgesAndComeToRestAroundItsCentre) {
    recreateWindow(false);
    window().resize(821, 474 + window().menuBar()->sizeHint().height());
    window().show(); // the corners take the client area here; the shrinking ticks follow
    QTimer& timer = *child<QTimer>("cornerTimer");
    ASSERT_TRUE(timer.isActive());
    const QWidget& topLeft = *child<QWidget>("cornerTopLeft");
    const QWidget& bottomRight = *child<QWidget>("cornerBottomRight");
    const QWidget& zone = *child<QWidget>("dropZone");
    EXPECT_EQ(topLeft.pos(), QPoint(0, 0));
    EXPECT_EQ(bottomRight.geometry().bottom(), zone.height() - 1); // stands on the status bar

    int ticks = 0;
    while (timer.isActive() && ticks < 200) {
        QMetaObject::invokeMethod(&window(), "onCornerTick");
        ++ticks;
    }
    EXPECT_FALSE(timer.isActive());
    const QRect framed = topLeft.geometry().united(bottomRight.geometry());
    EXPECT_EQ(framed.size(), QSize(400, 300));
    EXPECT_NEAR(framed.center().x(), zone.width() / 2, 1);
    EXPECT_NEAR(framed.center().y(), zone.height() / 2, 1);

    window().resize(1000, 700);
    QApplication::processEvents();
    const QRect moved = topLeft.geometry().united(bottomRight.geometry());
    EXPECT_EQ(moved.size(), QSize(400, 300));
    EXPECT_NEAR(moved.center().x(), zone.width() / 2, 1);
}

TEST_F(MainWindowLooks, StayOnTopSurvivesAModalDialog) {
    action("stayOnTopAction").trigger();
    ASSERT_TRUE(action("stayOnTopAction").isChecked());
    EXPECT_TRUE(isStayOnTop(window()));
    bool topmostWhileOpen = true;
    whenModalShows<AboutDialog>([this, &topmostWhileOpen](AboutDialog* about) {
        ASSERT_NE(about, nullptr);
        topmostWhileOpen = isStayOnTop(window());
        about->findChild<QPushButton*>(QStringLiteral("okButton"))->click();
    });
    window().showAbout();
    EXPECT_FALSE(topmostWhileOpen);
    EXPECT_TRUE(isStayOnTop(window()));
    EXPECT_TRUE(action("stayOnTopAction").isChecked());
    action("stayOnTopAction").trigger();
    EXPECT_FALSE(isStayOnTop(window()));
}

} // namespace
} // namespace bvlc
