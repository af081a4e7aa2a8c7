// The toolbar: the commonest commands as buttons with icons and text that follow their commands,
// shown or hidden from View → Toolbar, and remembered.
#include "core/settings/settings_table.h"
#include "gui/main_window_fixture.h"
#include "gui/support/gated_probes.h"
#include "gui/ui/contrast.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QTest>
#include <QToolBar>
#include <QToolButton>

namespace bvlc::test {
namespace {

class ToolbarTest : public MainWindowTest {
public:
    QToolBar& toolbar() { return *child<QToolBar>("mainToolBar"); }
    QAction& button(const char* command) {
        return *child<QAction>((std::string(command) + "Button").c_str());
    }
    QLineEdit& filterText() { return *child<QLineEdit>("filterText"); }
    QComboBox& filterStatus() { return *child<QComboBox>("filterStatus"); }
    bool buttonShows(const char* command) {
        const QWidget* shown = toolbar().widgetForAction(&button(command));
        return shown != nullptr && shown->isVisible();
    }
    static constexpr const char* Commands[] = {"checkAction", "stopAction", "addFromFileAction",
                                               "exportAction"};
};

TEST_F(ToolbarTest, ButtonsWithIconsAndTextFollowTheirCommands) {
    EXPECT_TRUE(toolbar().isVisible());
    EXPECT_EQ(toolbar().toolButtonStyle(), Qt::ToolButtonTextBesideIcon);
    for (const char* command : {"checkAction", "stopAction", "addFromFileAction", "exportAction"}) {
        SCOPED_TRACE(command);
        QAction& twin = button(command);
        EXPECT_TRUE(toolbar().actions().contains(&twin));
        EXPECT_FALSE(twin.icon().isNull());
        EXPECT_EQ(twin.text(),
                  action(command).text().remove(QLatin1Char('&')).remove(QStringLiteral(" (Esc)")));
        EXPECT_EQ(twin.isEnabled(), action(command).isEnabled());
    }
    // The key goes from the caption into the hint.
    EXPECT_EQ(button("stopAction").text(), QStringLiteral("Stop"));
    EXPECT_EQ(button("stopAction").toolTip(), QStringLiteral("Stop (Esc)"));
    EXPECT_EQ(button("checkAction").toolTip(), QStringLiteral("Check links (F5)"))
        << "a key the caption does not say";
    EXPECT_EQ(button("exportAction").toolTip(), button("exportAction").text()) << "no key";
    QAction& checkAgain = *child<QAction>("checkAgainMenuButton");
    EXPECT_FALSE(checkAgain.isEnabled()) << "an empty list";
    EXPECT_FALSE(button("exportAction").isEnabled());
    addNumberedLinks(2);
    EXPECT_TRUE(checkAgain.isEnabled());
    EXPECT_TRUE(button("exportAction").isEnabled());
    EXPECT_TRUE(button("checkAction").isEnabled());
    window().setInterfaceLanguage(InterfaceLanguage::German);
    EXPECT_EQ(checkAgain.text(), QStringLiteral("Erneut prüfen"));
    EXPECT_EQ(button("addFromFileAction").text(), QStringLiteral("Links aus Datei hinzufügen…"));
    EXPECT_EQ(button("stopAction").text(), QStringLiteral("Anhalten"));
    EXPECT_EQ(button("stopAction").toolTip(), QStringLiteral("Anhalten (Esc)"));
    // A button does what its command does.
    GatedProbes probes;
    window().setProbeServices([&probes] { return probes.services(); });
    button("checkAction").trigger();
    EXPECT_TRUE(window().isCheckRunning());
    EXPECT_TRUE(button("stopAction").isEnabled());
    finishHeldRun(probes);
}

TEST_F(ToolbarTest, ViewToolbarShowsAndHidesItAndTheChoiceIsKept) {
    QAction& shown = action("showToolbarAction");
    EXPECT_TRUE(child<QMenu>("viewMenu")->actions().contains(&shown));
    EXPECT_TRUE(shown.isChecked());
    EXPECT_EQ(shown.text(), QStringLiteral("&Toolbar"));
    shown.setChecked(false);
    EXPECT_FALSE(toolbar().isVisible());
    window().close();
    recreateWindow();
    EXPECT_FALSE(toolbar().isVisible());
    EXPECT_FALSE(action("showToolbarAction").isChecked());
    window().setInterfaceLanguage(InterfaceLanguage::German);
    EXPECT_EQ(child<QMenu>("viewMenu")->title(), QStringLiteral("&Ansicht"));
    EXPECT_EQ(action("showToolbarAction").text(), QStringLiteral("&Werkzeugleiste"));
    action("showToolbarAction").setChecked(true);
    EXPECT_TRUE(toolbar().isVisible());
}

// One filter, in the toolbar: the field the grid obeys is the toolbar's own, with or without the
// buttons, and Ctrl+F reaches it either way.
TEST_F(ToolbarTest, TheFilterSitsInTheToolbarWithOrWithoutItsButtons) {
    EXPECT_FALSE(filterText().isVisible()) << "an empty list has nothing to filter";
    addNumberedLinks(12);
    EXPECT_EQ(window().findChildren<QToolBar*>().size(), 1) << "no second bar";
    EXPECT_TRUE(toolbar().isAncestorOf(&filterText()));
    EXPECT_TRUE(toolbar().isAncestorOf(&filterStatus()));
    EXPECT_TRUE(filterText().isVisible());
    EXPECT_GT(filterText().x(), toolbar().widgetForAction(&button("exportAction"))->x())
        << "after the buttons";
    QTest::keyClicks(&filterText(), QStringLiteral("/1"));
    EXPECT_EQ(view().rowCount(), 4) << "/1, /10, /11, /12";

    action("showToolbarAction").setChecked(false);
    EXPECT_TRUE(toolbar().isVisible()) << "the filter stays";
    for (const char* command : Commands) {
        SCOPED_TRACE(command);
        EXPECT_FALSE(buttonShows(command));
    }
    EXPECT_TRUE(filterText().isVisible());
    EXPECT_EQ(filterText().text(), QStringLiteral("/1"));
    EXPECT_EQ(view().rowCount(), 4);
    window().activateWindow();
    grid().setFocus();
    QTest::keyClick(&grid(), Qt::Key_F, Qt::ControlModifier);
    EXPECT_EQ(QApplication::focusWidget(), &filterText()) << "Ctrl+F goes into the filter";

    action("showToolbarAction").setChecked(true);
    for (const char* command : Commands) {
        SCOPED_TRACE(command);
        EXPECT_TRUE(buttonShows(command));
    }
    filterText().clear();
    EXPECT_EQ(view().rowCount(), 12);
}

// At the default size every button shows; at the window's least width the toolbar gives way (the
// field shrinks, then the filter goes into the toolbar's extension) instead of making the window
// wider, and Ctrl+F still reaches the field.
TEST_F(ToolbarTest, ANarrowWindowKeepsItsWidthAndTheFilterField) {
    addNumberedLinks(3);
    QApplication::processEvents();
    for (const char* command : Commands) {
        SCOPED_TRACE(command);
        EXPECT_TRUE(buttonShows(command));
    }
    EXPECT_TRUE(filterText().isVisible());
    EXPECT_LE(toolbar().minimumSizeHint().width(), window().minimumWidth()) << "the toolbar asks for no more";

    const int narrow = window().minimumWidth();
    window().resize(narrow, window().height());
    QApplication::processEvents();
    EXPECT_EQ(window().width(), narrow);
    EXPECT_LE(toolbar().geometry().right(), window().width());
    window().activateWindow();
    grid().setFocus();
    QTest::keyClick(&grid(), Qt::Key_F, Qt::ControlModifier);
    EXPECT_EQ(QApplication::focusWidget(), &filterText());
    EXPECT_TRUE(filterText().isVisible());
    QTest::keyClicks(&filterText(), QStringLiteral("/2"));
    EXPECT_EQ(view().rowCount(), 1);
}

// The extension's chevrons read on the bar in both styles (Fusion's dark picture did not on the
// dark one): measured on the button as it is drawn.
TEST_F(ToolbarTest, TheExtensionShowsInBothStyles) {
    addNumberedLinks(3);
    window().resize(window().minimumWidth(), window().height());
    for (const bool dark : {false, true}) {
        SCOPED_TRACE(dark ? "dark" : "light");
        writeSetting(setting::FollowDarkMode, false);
        writeSetting(setting::ForceDarkMode, dark);
        window().applyTheme();
        for (int i = 0; i < 3; ++i)
            QApplication::processEvents();
        auto* more = toolbar().findChild<QToolButton*>(QStringLiteral("qt_toolbar_ext_button"));
        ASSERT_NE(more, nullptr);
        ASSERT_TRUE(more->isVisible()) << "the narrow window needs it";
        const QImage drawn = more->grab().toImage();
        const QColor ground = drawn.pixelColor(1, drawn.height() / 2);
        double best = 1;
        for (int y = 0; y < drawn.height(); ++y)
            for (int x = 0; x < drawn.width(); ++x)
                best = std::max(best, contrastRatio(drawn.pixelColor(x, y), ground));
        EXPECT_GE(best, MarkContrast);
    }
}

} // namespace
} // namespace bvlc::test
