// The menu's dialogs and the stay-on-top switch. A topmost window is made normal while a
// dialog of its own is open, so the dialog is never hidden behind it.
#include "gui/app/form2.h"

#include "gui/ui/about_form.h"
#include "gui/ui/language_tables.h"
#include "gui/ui/settings_form.h"
#include "gui/ui/stay_on_top.h"

#include <QAction>

namespace bvlc {

void TForm2::Preferences1Click() {
    const TopmostSuspender suspended(*this);
    const std::optional<int> language = RunPreferencesDialog(this, CurrentLanguage);
    if (!language)
        return;
    CurrentLanguage = *language;
    if (IsGerman(CurrentLanguage))
        SetLanguageGerman();
    else
        SetLanguageEnglish();
    ApplyTheme();
}

void TForm2::About1Click() {
    const TopmostSuspender suspended(*this);
    RunAboutDialog(this, CurrentLanguage);
}

void TForm2::Stayontop1Click() {
    SetStayOnTop(*this, Stayontop1->isChecked());
}

} // namespace bvlc
