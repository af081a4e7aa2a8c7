// The window's looks: language, colour style, the drop zone's captions and corners, the dialogs
// of the Settings and Help menus, and the connectivity shown in the status bar.
#include "gui/app/main_window.h"

#include "core/platform/maker_site.h"
#include "core/settings/theme_choice.h"
#include "core/settings/theme_settings_store.h"
#include "gui/app/connectivity.h"
#include "gui/app/drop_zone.h"
#include "gui/app/link_grid_view.h"
#include "gui/app/link_list_model.h"
#include "gui/app/link_status_bar.h"
#include "gui/app/qt_translation.h"
#include "gui/app/status_words.h"
#include "gui/ui/about_form.h"
#include "gui/ui/app_style.h"
#include "gui/ui/corner_obj.h"
#include "gui/ui/desktop_texts.h"
#include "gui/ui/language_tables.h"
#include "gui/ui/settings_form.h"
#include "gui/ui/stay_on_top.h"
#include "gui/ui/theme_colours.h"
#include "gui/ui/url_opener.h"
#include "gui/ui/windows_dark_mode.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>

namespace bvlc {

namespace {

QString FromView(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

void SetLabelColour(QLabel& label, const QColor& colour) {
    QPalette palette = label.palette();
    palette.setColor(QPalette::WindowText, colour);
    label.setPalette(palette);
}

} // namespace

// ---- language

void MainWindow::setInterfaceLanguage(TInterfaceLanguage language) {
    language_ = language;
    applyLanguage();
}

void MainWindow::applyLanguage() {
    UseQtTranslation(language_);
    statusBar_->clearMessage(); // said in the language before
    const MainWindowTexts& texts = MainWindowTextsFor(language_);
    const MainWindowCaptions& captions = texts.captions;
    internetAvailableHint_ = texts.hints.internetAvailable.toString();
    internetNotAvailableHint_ = texts.hints.internetNotAvailable.toString();
    links_->setHintTexts(texts.hints);
    links_->setLanguage(language_);
    fileMenu_->setTitle(captions.file.toString());
    closeAction_->setText(DesktopTextsFor(language_).quit.toString());
    editMenu_->setTitle(captions.edit.toString());
    copyAction_->setText(captions.copy.toString());
    pasteAction_->setText(captions.paste.toString());
    cutAction_->setText(captions.cut.toString());
    deleteAction_->setText(captions.deleteRows.toString());
    openLinkAction_->setText(captions.openLink.toString());
    checkAction_->setText(captions.check.toString());
    settingsMenu_->setTitle(captions.settings.toString());
    preferencesAction_->setText(captions.preferences.toString());
    helpMenu_->setTitle(captions.help.toString());
    aboutAction_->setText(captions.about.toString());
    applyWindowWords();
    dropZoneCaption_->setText(captions.dropZone.toString());
    dropZoneHint_->setText(captions.dropZoneSmall.toString());
    applyWorkplaceLanguage();
    applyResultsLanguage();
    placeDropZoneCaptions();
}

// The texts beyond the menu captions and hints: they came later than the others.
void MainWindow::applyWindowWords() {
    const WindowWordTexts& words = WindowWordTextsFor(language_);
    selectAllAction_->setText(words.selectAll.toString());
    stayOnTopAction_->setText(words.stayOnTop.toString());
    statusBar_->SetLocale(LocaleFor(language_));
    statusBar_->SetLinkCountText(words.linkCount.toString(),
                                 DesktopTextsFor(language_).shownOfTotal.toString());
    statusBar_->SetProgressWaitingText(HostWaitTextsFor(language_).progress.toString());
    const QString host = FromView(MakerHost);
    statusBar_->MakerNotice()->SetNotice(words.makerNotice.toString().arg(host));
    statusBar_->MakerNotice()->setToolTip(host);
    showSummary();
    grid_->FitStatusColumn(AllStatusWords(language_));
}

// ---- colour style

// Which of the two styles is active, and the icons and labels whose colours are set by hand on top
// of it, recoloured completely in both directions.
void MainWindow::applyTheme() {
    const ThemeStyle chosen = ChooseThemeStyle(ReadThemeSettings(), IsWindowsDarkMode());
    SetActiveStyle(chosen == ThemeStyle::Dark ? DarkStyleName : LightStyleName);
    // What is active counts, not what was chosen: a failed switch keeps the previous style.
    darkStyle_ = ActiveStyleName() == DarkStyleName;
    const ThemeColours colours =
        ThemeColoursFor(darkStyle_ ? ThemeStyle::Dark : ThemeStyle::Light, QApplication::palette());
    icons_.StatusBarIconImageList.SetFixedColor(status_bar_icon::Web, colours.internetAvailable);
    icons_.StatusBarIconImageList.SetFixedColor(status_bar_icon::WebOff, colours.internetNotAvailable);
    for (int frame = 0; frame < status_icon::PingFrames; ++frame)
        icons_.LinkStatusImageList.SetFixedColor(status_icon::FirstPing + frame, colours.pingFrames);
    icons_.MenuIconImageList.SetFixedColor(menu_icon::CheckEnabled, colours.checkEnabled);
    // The designed reds are too dark for the dark ground (2.3:1); this one reads at icon contrast.
    const std::optional<QColor> red =
        darkStyle_ ? std::optional<QColor>(QColor(0xff, 0x5c, 0x5c)) : std::nullopt;
    for (SvgImageList* list : {&icons_.LinkStatusImageList, &icons_.HostSupportedImageList}) {
        list->ReplaceColor(QStringLiteral("#b40000"), red);
        list->ReplaceColor(QStringLiteral("#d00000"), red);
    }
    for (int icon : {menu_icon::Copy, menu_icon::Paste, menu_icon::Cut, menu_icon::Remove, menu_icon::Link})
        icons_.MenuIconImageList.SetFixedColor(icon, colours.editCommands);
    watermark_->SetOpacity(colours.watermarkOpacity);
    SetLabelColour(*dropZoneCaption_, colours.dropZoneLabels);
    SetLabelColour(*dropZoneHint_, colours.dropZoneLabels);
    links_->setDarkStyle(darkStyle_);
    statusBar_->Connectivity()->SetDarkBackground(darkStyle_);
    grid_->ApplyHeaderLook();
    // The image lists draw from their current colours; show them everywhere once.
    menuBar()->update();
    statusBar_->update();
    grid_->viewport()->update();
}

// ---- drop zone

void MainWindow::placeDropZoneCaptions() {
    // The drop zone is the client area between the menu and the status bar.
    const int width = dropZone_->width();
    const int height = dropZone_->height();
    dropZoneCaption_->adjustSize();
    dropZoneHint_->adjustSize();
    dropZoneCaption_->move((width - dropZoneCaption_->width()) / 2,
                           (height - dropZoneCaption_->height()) / 2);
    dropZoneHint_->move((width - dropZoneHint_->width()) / 2,
                        dropZoneCaption_->y() + dropZoneCaption_->height());
    if (corners_) {
        corners_->SetPosition({width / 2, height / 2});
        corners_->SetMaxX(width);
        corners_->SetMaxY(height);
    }
}

CornerPoint MainWindow::clientSize() const {
    return {dropZone_->width(), dropZone_->height() + statusBar_->height()};
}

void MainWindow::onCornerTick() {
    if (!corners_ || !corners_->Shrink())
        cornerTimer_.stop();
}

// ---- dialogs and switches

// A topmost window is made normal while a dialog of its own is open, so the dialog is never hidden
// behind it.
void MainWindow::showPreferences() {
    const TopmostSuspender suspended(*this);
    const std::optional<TInterfaceLanguage> language = RunPreferencesDialog(this, language_);
    if (!language)
        return;
    setInterfaceLanguage(*language);
    applyTheme();
}

void MainWindow::showAbout() {
    const TopmostSuspender suspended(*this);
    RunAboutDialog(this, language_);
}

void MainWindow::onStayOnTopToggled(bool onTop) {
    SetStayOnTop(*this, onTop);
}

void MainWindow::onMakerNoticeClicked() {
    const std::string_view home = IsGerman(language_) ? MakerHomePageGerman : MakerHomePageEnglish;
    OpenWebUrl(QString::fromUtf8(home.data(), static_cast<qsizetype>(home.size())));
}

// ---- connectivity

void MainWindow::updateInternetState() {
    internet_ = IsInternetAvailable();
    statusBar_->Connectivity()->SetInternet(internet_);
    updateCheckCommand();
}

void MainWindow::onConnectivityTick() {
    updateInternetState();
}

QString MainWindow::internetHint() const {
    return IsInternetAvailable() ? internetAvailableHint_ : internetNotAvailableHint_;
}

} // namespace bvlc
