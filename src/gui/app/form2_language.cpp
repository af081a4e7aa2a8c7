// The window's interface texts in German or English, from the language tables.
#include "gui/app/form2.h"

#include "gui/ui/language_tables.h"

#include <QAction>
#include <QLabel>
#include <QMenu>

namespace bvlc {

namespace {

void ApplyHintTexts(TForm2& form, const MainWindowHintTexts& texts) {
    form.STR_InternetAvailable = texts.internetAvailable.toString();
    form.STR_InternetNotAvailable = texts.internetNotAvailable.toString();
    form.STR_TimedOut = texts.timedOut.toString();
    form.STR_LinkIsOK = texts.linkIsOk.toString();
    form.STR_LinkIsDead = texts.linkIsDead.toString();
    form.STR_ServerError = texts.serverError.toString();
    form.Str_Supported = texts.supported.toString();
    form.Str_Unsupported = texts.unsupported.toString();
    form.Str_UnknownSupport = texts.unknownSupport.toString();
}

void ApplyMainMenuCaptions(TForm2& form, const MainWindowCaptions& captions) {
    form.File2->setTitle(captions.file.toString());
    form.Close1->setText(captions.close.toString());
    form.Edit1->setTitle(captions.edit.toString());
    form.Copy1->setText(captions.copy.toString());
    form.Paste1->setText(captions.paste.toString());
    form.Cut1->setText(captions.cut.toString());
    form.Delete1->setText(captions.deleteRows.toString());
    form.Openlink1->setText(captions.openLink.toString());
    form.Check1->setText(captions.check.toString());
    form.Settings1->setTitle(captions.settings.toString());
    form.Preferences1->setText(captions.preferences.toString());
    form.Help1->setTitle(captions.help.toString());
    form.About1->setText(captions.about.toString());
}

void ApplyPopupCaptions(TForm2& form, const QString& copy, const QString& paste, const QString& cut,
                        const QString& deleteRows, const QString& openLink) {
    form.Copy2->setText(copy);
    form.Paste2->setText(paste);
    form.Cut2->setText(cut);
    form.Delete2->setText(deleteRows);
    form.Openlink2->setText(openLink);
}

void ApplyDropZoneCaptions(TForm2& form, const MainWindowCaptions& captions) {
    form.BackgroundLabel->setText(captions.dropZone.toString());
    form.BackgroundLabel2->setText(captions.dropZoneSmall.toString());
}

} // namespace

void TForm2::SetLanguageGerman() {
    const MainWindowTexts& texts = MainWindowTextsFor(LanguageGerman);
    ApplyHintTexts(*this, texts.hints);
    ApplyMainMenuCaptions(*this, texts.captions);
    // The pop-up items read exactly as their main-menu twins.
    ApplyPopupCaptions(*this, Copy1->text(), Paste1->text(), Cut1->text(), Delete1->text(),
                       Openlink1->text());
    ApplyDropZoneCaptions(*this, texts.captions);
    FormResize();
}

void TForm2::SetLanguageEnglish() {
    const MainWindowTexts& texts = MainWindowTextsFor(LanguageEnglish);
    ApplyHintTexts(*this, texts.hints);
    ApplyMainMenuCaptions(*this, texts.captions);
    const MainWindowCaptions& c = texts.captions;
    ApplyPopupCaptions(*this, c.popupCopy.toString(), c.popupPaste.toString(), c.popupCut.toString(),
                       c.popupDelete.toString(), c.popupOpenLink.toString());
    ApplyDropZoneCaptions(*this, texts.captions);
    FormResize();
}

} // namespace bvlc
