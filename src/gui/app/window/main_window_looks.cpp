// The window's looks: language, colour style, the drop zone's captions and corners, the dialogs
// of the Settings and Help menus, and the connectivity shown in the status bar.
#include "gui/app/window/main_window.h"

#include "core/platform/maker_site.h"
#include "core/settings/theme_choice.h"
#include "core/settings/theme_settings_store.h"
#include "gui/app/desktop/connectivity.h"
#include "gui/app/desktop/qt_translation.h"
#include "gui/app/list/link_grid_view.h"
#include "gui/app/list/link_list_model.h"
#include "gui/app/list/link_status_bar.h"
#include "gui/app/list/status_words.h"
#include "gui/app/window/drop_zone.h"
#include "gui/ui/about_form.h"
#include "gui/ui/app_style.h"
#include "gui/ui/corner_obj.h"
#include "gui/ui/desktop_texts.h"
#include "gui/ui/help_texts.h"
#include "gui/ui/intake_texts.h"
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

QString fromView(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

void setLabelColour(QLabel& label, const QColor& colour) {
    QPalette palette = label.palette();
    palette.setColor(QPalette::WindowText, colour);
    label.setPalette(palette);
}

} // namespace

// ---- language

void MainWindow::setInterfaceLanguage(InterfaceLanguage language) {
    m_language = language;
    applyLanguage();
}

void MainWindow::applyLanguage() {
    useQtTranslation(m_language);
    m_statusBar->clearMessage(); // said in the language before
    const MainWindowTexts& texts = mainWindowTextsFor(m_language);
    const MainWindowCaptions& captions = texts.captions;
    m_internetAvailableHint = texts.hints.internetAvailable.toString();
    m_internetNotAvailableHint = texts.hints.internetNotAvailable.toString();
    m_links->setHintTexts(texts.hints);
    m_links->setLanguage(m_language);
    m_fileMenu->setTitle(captions.file.toString());
    m_closeAction->setText(desktopTextsFor(m_language).quit.toString());
    m_editMenu->setTitle(captions.edit.toString());
    m_copyAction->setText(captions.copy.toString());
    m_pasteAction->setText(captions.paste.toString());
    m_cutAction->setText(captions.cut.toString());
    m_deleteAction->setText(captions.deleteRows.toString());
    m_openLinkAction->setText(captions.openLink.toString());
    m_checkAction->setText(captions.check.toString());
    m_settingsMenu->setTitle(captions.settings.toString());
    m_preferencesAction->setText(captions.preferences.toString());
    m_helpMenu->setTitle(captions.help.toString());
    m_aboutAction->setText(captions.about.toString());
    applyWindowWords();
    m_dropZoneCaption->setText(captions.dropZone.toString());
    m_dropZoneHint->setText(captions.dropZoneSmall.toString());
    applyWorkplaceLanguage();
    applyResultsLanguage();
    applyToolbarLanguage();
    applyPageLanguage();
    applyClipboardLanguage();
    applyListsLanguage();
    applyStoryLanguage();
    placeDropZoneCaptions();
}

// The texts beyond the menu captions and hints: they came later than the others.
void MainWindow::applyWindowWords() {
    const WindowWordTexts& words = windowWordTextsFor(m_language);
    m_selectAllAction->setText(words.selectAll.toString());
    m_addFromFileAction->setText(intakeTextsFor(m_language).addFromFile.toString());
    m_shortcutsAction->setText(helpTextsFor(m_language).keyboardShortcuts.toString());
    m_manualAction->setText(helpTextsFor(m_language).manual.toString());
    m_stayOnTopAction->setText(words.stayOnTop.toString());
    m_statusBar->setLocale(localeFor(m_language));
    m_statusBar->setLinkCountText(words.linkCount.toString(),
                                  desktopTextsFor(m_language).shownOfTotal.toString());
    m_statusBar->setProgressWaitingText(hostWaitTextsFor(m_language).progress.toString());
    const QString host = fromView(MakerHost);
    m_statusBar->setMakerNotice(words.makerNotice.toString().arg(host), host);
    m_statusBar->makerNotice()->setToolTip(host);
    showSummary();
    m_grid->fitStatusColumn(allStatusWords(m_language));
    m_grid->fitReasonColumn(allReasonWords(m_language));
}

// ---- colour style

// Which of the two styles is active, and the icons and labels whose colours are set by hand on top
// of it, recoloured completely in both directions.
void MainWindow::applyTheme() {
    const ThemeStyle chosen = chooseThemeStyle(readThemeSettings(), isWindowsDarkMode());
    setActiveStyle(chosen == ThemeStyle::Dark ? DarkStyleName : LightStyleName);
    // What is active counts, not what was chosen: a failed switch keeps the previous style.
    m_darkStyle = activeStyleName() == DarkStyleName;
    const ThemeColours colours =
        themeColoursFor(m_darkStyle ? ThemeStyle::Dark : ThemeStyle::Light, QApplication::palette());
    m_icons.statusBarIconImageList.setFixedColor(status_bar_icon::Web, colours.internetAvailable);
    m_icons.statusBarIconImageList.setFixedColor(status_bar_icon::WebOff, colours.internetNotAvailable);
    for (int frame = 0; frame < status_icon::PingFrames; ++frame)
        m_icons.linkStatusImageList.setFixedColor(status_icon::FirstPing + frame, colours.pingFrames);
    m_icons.menuIconImageList.setFixedColor(menu_icon::CheckEnabled, colours.checkEnabled);
    // The designed reds are too dark for the dark ground (2.3:1); this one reads at icon contrast.
    const std::optional<QColor> red =
        m_darkStyle ? std::optional<QColor>(QColor(0xff, 0x5c, 0x5c)) : std::nullopt;
    for (SvgImageList* list : {&m_icons.linkStatusImageList, &m_icons.hostSupportedImageList}) {
        list->replaceColor(QStringLiteral("#b40000"), red);
        list->replaceColor(QStringLiteral("#d00000"), red);
    }
    for (int icon : {menu_icon::Copy, menu_icon::Paste, menu_icon::Cut, menu_icon::Remove, menu_icon::Link})
        m_icons.menuIconImageList.setFixedColor(icon, colours.editCommands);
    m_watermark->setColour(colours.watermark);
    setLabelColour(*m_dropZoneCaption, colours.dropZoneLabels);
    setLabelColour(*m_dropZoneHint, colours.dropZoneLabels);
    m_links->setDarkStyle(m_darkStyle);
    m_statusBar->connectivity()->setDarkBackground(m_darkStyle);
    m_grid->applyHeaderLook();
    applyToolbarLook();
    // The image lists draw from their current colours; show them everywhere once.
    menuBar()->update();
    m_statusBar->update();
    m_grid->viewport()->update();
}

// ---- drop zone

void MainWindow::placeDropZoneCaptions() {
    // The drop zone is the client area between the menu and the status bar.
    const int width = m_dropZone->width();
    const int height = m_dropZone->height();
    m_dropZoneCaption->adjustSize();
    m_dropZoneHint->adjustSize();
    m_dropZoneCaption->move((width - m_dropZoneCaption->width()) / 2,
                            (height - m_dropZoneCaption->height()) / 2);
    m_dropZoneHint->move((width - m_dropZoneHint->width()) / 2,
                         m_dropZoneCaption->y() + m_dropZoneCaption->height());
    if (m_corners) {
        m_corners->setPosition({width / 2, height / 2});
        m_corners->setMaxX(width);
        m_corners->setMaxY(height);
    }
}

CornerPoint MainWindow::clientSize() const {
    return {m_dropZone->width(), m_dropZone->height() + m_statusBar->height()};
}

void MainWindow::onCornerTick() {
    if (!m_corners || !m_corners->shrink())
        m_cornerTimer.stop();
}

// ---- dialogs and switches

// A topmost window is made normal while a dialog of its own is open, so the dialog is never hidden
// behind it.
void MainWindow::showPreferences() {
    const TopmostSuspender suspended(*this);
    const std::optional<InterfaceLanguage> language = runPreferencesDialog(this, m_language);
    if (!language)
        return;
    setInterfaceLanguage(*language);
    applyTheme();
}

void MainWindow::showAbout() {
    const TopmostSuspender suspended(*this);
    runAboutDialog(this, m_language, hosterRulesInUse(m_rulePack, isGerman(m_language)));
}

void MainWindow::onStayOnTopToggled(bool onTop) {
    setStayOnTop(*this, onTop);
}

void MainWindow::onMakerNoticeClicked() {
    const std::string_view home = isGerman(m_language) ? MakerHomePageGerman : MakerHomePageEnglish;
    openWebUrl(QString::fromUtf8(home.data(), static_cast<qsizetype>(home.size())));
}

// ---- connectivity

void MainWindow::updateInternetState() {
    m_internet = isInternetAvailable();
    m_statusBar->connectivity()->setInternet(m_internet);
    updateCheckCommand();
}

void MainWindow::onConnectivityTick() {
    updateInternetState();
}

QString MainWindow::internetHint() const {
    return isInternetAvailable() ? m_internetAvailableHint : m_internetNotAvailableHint;
}

} // namespace bvlc
