// The colour style: which of the two styles is active, and the icons and labels whose colours
// are set by hand on top of it, recoloured completely in both directions.
#include "gui/app/form2.h"

#include "core/settings/theme_choice.h"
#include "core/settings/theme_settings_store.h"
#include "gui/app/drop_zone.h"
#include "gui/app/link_grid_view.h"
#include "gui/app/link_status_bar.h"
#include "gui/ui/app_style.h"
#include "gui/ui/theme_colours.h"
#include "gui/ui/windows_dark_mode.h"

#include <QApplication>
#include <QLabel>
#include <QMenuBar>

namespace bvlc {

namespace {

void SetLabelColour(QLabel& label, const QColor& colour) {
    QPalette palette = label.palette();
    palette.setColor(QPalette::WindowText, colour);
    label.setPalette(palette);
}

void Recolour(TForm2& form, const ThemeColours& colours) {
    form.StatusBarIconImageList.SetFixedColor(status_bar_icon::Web, colours.internetAvailable);
    form.StatusBarIconImageList.SetFixedColor(status_bar_icon::WebOff, colours.internetNotAvailable);
    for (int frame = 0; frame < status_icon::PingFrames; ++frame)
        form.LinkStatusImageList.SetFixedColor(status_icon::FirstPing + frame, colours.pingFrames);
    form.MenuIconImageList.SetFixedColor(menu_icon::CheckEnabled, colours.checkEnabled);
    for (int icon : {menu_icon::Copy, menu_icon::Paste, menu_icon::Cut, menu_icon::Remove, menu_icon::Link})
        form.MenuIconImageList.SetFixedColor(icon, colours.editCommands);
    form.BackSVGIconImage->SetOpacity(colours.watermarkOpacity);
    SetLabelColour(*form.BackgroundLabel, colours.dropZoneLabels);
    SetLabelColour(*form.BackgroundLabel2, colours.dropZoneLabels);
}

} // namespace

void TForm2::ApplyTheme() {
    const ThemeStyle chosen = ChooseThemeStyle(ReadThemeSettings(), IsWindowsDarkMode());
    SetActiveStyle(chosen == ThemeStyle::Dark ? DarkStyleName : LightStyleName);
    // What is active counts, not what was chosen: a failed switch keeps the previous style.
    UseDarkSkin = ActiveStyleName() == DarkStyleName;
    Recolour(*this,
             ThemeColoursFor(UseDarkSkin ? ThemeStyle::Dark : ThemeStyle::Light, QApplication::palette()));
    StatusBar1->Panel1()->SetDarkBackground(UseDarkSkin);
    GridView1->ApplyHeaderLook();
    // The image lists draw from their current colours; show them everywhere once.
    menuBar()->update();
    StatusBar1->update();
    GridView1->viewport()->update();
}

} // namespace bvlc
