// The window's interface texts. Both routines give the designed English texts; the language
// tables replace them with each language's own.
#include "gui/app/form2.h"

#include <QAction>
#include <QLabel>
#include <QMenu>

namespace bvlc {

namespace {

// Writes straight into the form's string members and widgets, so the menus, actions and labels
// must exist before a language is set. The string members are read when needed, as
// InternetHintText does, and so take effect without a repaint here.
void ApplyDesignedTexts(TForm2& form) {
    form.STR_InternetAvailable = QStringLiteral("Internet available");
    form.STR_InternetNotAvailable = QStringLiteral("Internet not available");
    form.STR_TimedOut = QStringLiteral("Connection timed out");
    form.STR_LinkIsOK = QStringLiteral("Link is OK");
    form.STR_LinkIsDead = QStringLiteral("Link is dead");
    form.STR_ServerError = QStringLiteral("Server error");
    form.Str_Supported = QStringLiteral("Status detection supported");
    form.Str_Unsupported = QStringLiteral("Status detection not supported");
    form.Str_UnknownSupport = QStringLiteral("Status detection unknown");
    form.File2->setTitle(QStringLiteral("File"));
    form.Close1->setText(QStringLiteral("Close"));
    form.Edit1->setTitle(QStringLiteral("Edit"));
    form.Settings1->setTitle(QStringLiteral("Settings"));
    form.Preferences1->setText(QStringLiteral("Preferences"));
    form.Help1->setTitle(QStringLiteral("Help"));
    form.About1->setText(QStringLiteral("About"));
    form.Check1->setText(QStringLiteral("Check"));
    // These five commands exist twice, as separate actions for the main menu and the grid's popup
    // menu. Setting both from one caption keeps them alike.
    for (auto [main, popup, caption] :
         {std::tuple{form.Copy1, form.Copy2, "Copy"}, std::tuple{form.Paste1, form.Paste2, "Paste"},
          std::tuple{form.Cut1, form.Cut2, "Cut"}, std::tuple{form.Delete1, form.Delete2, "Delete"},
          std::tuple{form.Openlink1, form.Openlink2, "Open link"}}) {
        main->setText(QString::fromLatin1(caption));
        popup->setText(QString::fromLatin1(caption));
    }
    // FormResize measures both labels and centres them, so that is where the length of these texts
    // affects the layout.
    form.BackgroundLabel->setText(QStringLiteral("Drag & Drop links"));
    form.BackgroundLabel2->setText(QStringLiteral("or copy & paste links"));
}

} // namespace

// Chosen at start-up for language 7, and after the preferences dialog when IsGerman accepts the
// new number. Each call sets all the texts again, so a switch has nothing to undo.
void TForm2::SetLanguageGerman() {
    ApplyDesignedTexts(*this);
}

void TForm2::SetLanguageEnglish() {
    ApplyDesignedTexts(*this);
}

} // namespace bvlc
