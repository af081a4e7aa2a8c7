// The toolbar: the commonest commands as buttons with icons and text that follow their commands,
// shown or hidden from View → Toolbar, and remembered.
#include "gui/main_window_fixture.h"
#include "gui/support/gated_probes.h"

#include <QMenu>
#include <QToolBar>

namespace bvlc::test {
namespace {

class ToolbarTest : public MainWindowTest {
public:
    QToolBar& toolbar() { return *child<QToolBar>("mainToolBar"); }
    QAction& button(const char* command) {
        return *child<QAction>((std::string(command) + "Button").c_str());
    }
};

TEST_F(ToolbarTest, ButtonsWithIconsAndTextFollowTheirCommands) {
    EXPECT_TRUE(toolbar().isVisible());
    EXPECT_EQ(toolbar().toolButtonStyle(), Qt::ToolButtonTextBesideIcon);
    for (const char* command : {"checkAction", "stopAction", "addFromFileAction", "exportAction"}) {
        SCOPED_TRACE(command);
        QAction& twin = button(command);
        EXPECT_TRUE(toolbar().actions().contains(&twin));
        EXPECT_FALSE(twin.icon().isNull());
        EXPECT_EQ(twin.text(), action(command).text().remove(QLatin1Char('&')));
        EXPECT_EQ(twin.isEnabled(), action(command).isEnabled());
    }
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

} // namespace
} // namespace bvlc::test
