// The toolbar: Check, Check again, Stop, Add links from a file and Export as buttons with icons
// and text, shown or hidden from View → Toolbar and remembered, and the filter at its end.
#include "gui/app/window/main_window.h"

#include "core/settings/settings_table.h"
#include "gui/app/list/image_lists.h"
#include "gui/app/list/link_list_model.h"
#include "gui/ui/toolbar_texts.h"

#include <QAction>
#include <QKeySequence>
#include <QLayout>
#include <QMenu>
#include <QMenuBar>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>
#include <QWidget>

namespace bvlc {

namespace {

// The menu bar's item says its key in its caption ("Stop (Esc)"); a button says it in its hint,
// as the toolbars of other programs do, and keeps its caption short.
void followCommand(QAction& twin, const QAction& command) {
    QString text = command.text();
    text.remove(QLatin1Char('&'));
    const QString key = command.shortcut().toString(QKeySequence::NativeText);
    const QString keyInCaption = QStringLiteral(" (%1)").arg(key);
    if (key.isEmpty()) {
        twin.setToolTip(text);
    } else if (text.endsWith(keyInCaption)) {
        twin.setToolTip(text);
        text.chop(keyInCaption.size());
    } else {
        twin.setToolTip(text + keyInCaption);
    }
    twin.setText(text);
    twin.setEnabled(command.isEnabled());
}

} // namespace

// A button of its own for a menu's command: the menus keep their look, the button its icon, and
// its text and state follow the command.
QAction* MainWindow::addToolbarTwin(QAction* command, const QIcon& icon) {
    auto* twin = new QAction(icon, QString(), m_toolbar);
    const QMenu* menu = command->menu();
    twin->setObjectName((menu != nullptr ? menu->objectName() : command->objectName()) +
                        QStringLiteral("Button"));
    twin->setProperty("workplace", true);
    twin->setProperty("command", QVariant::fromValue(command));
    followCommand(*twin, *command);
    connect(command, &QAction::changed, twin, [twin, command] { followCommand(*twin, *command); });
    m_toolbar->addAction(twin);
    if (menu != nullptr) {
        // The command's own menu opens under the button.
        connect(twin, &QAction::triggered, this, [this, twin, command] {
            const QWidget* button = m_toolbar->widgetForAction(twin);
            if (button != nullptr && command->isEnabled())
                command->menu()->popup(button->mapToGlobal(QPoint(0, button->height())));
        });
    } else {
        connect(twin, &QAction::triggered, command, &QAction::trigger);
    }
    return twin;
}

void MainWindow::createToolbar() {
    m_toolbar = new QToolBar(this);
    m_toolbar->setObjectName(QStringLiteral("mainToolBar"));
    m_toolbar->setMovable(false);
    m_toolbar->setFloatable(false);
    m_toolbar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    m_toolbar->toggleViewAction()->setVisible(false); // View → Toolbar says it, in both languages
    addToolBar(Qt::TopToolBarArea, m_toolbar);
    setAnimated(false); // the extension opens at once, so that Ctrl+F can go into a field in it
    addToolBarBreak(Qt::TopToolBarArea);
    const QStyle& look = *style();
    // The program's own Check picture, as the menu bar shows it: the style's dark play triangle
    // vanished on the dark style's bar.
    QIcon check;
    check.addPixmap(m_icons.menuIconImageList.icon(menu_icon::CheckEnabled).pixmap(24), QIcon::Normal);
    check.addPixmap(m_icons.menuIconImageList.icon(menu_icon::CheckDisabled).pixmap(24), QIcon::Disabled);
    addToolbarTwin(m_checkAction, check);
    addToolbarTwin(m_checkAgainMenuAction, look.standardIcon(QStyle::SP_BrowserReload));
    addToolbarTwin(m_stopAction, look.standardIcon(QStyle::SP_BrowserStop));
    m_toolbar->addSeparator();
    addToolbarTwin(m_addFromFileAction, look.standardIcon(QStyle::SP_DialogOpenButton));
    addToolbarTwin(m_exportAction, look.standardIcon(QStyle::SP_DialogSaveButton));
    // Room between the buttons and the filter, which it pushes to the end; the first to give way.
    auto* room = new QWidget(m_toolbar);
    room->setObjectName(QStringLiteral("toolbarRoom"));
    room->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    m_toolbar->addWidget(room);
    createToolbarFilter();

    m_showToolbarAction = new QAction(this);
    m_showToolbarAction->setObjectName(QStringLiteral("showToolbarAction"));
    m_showToolbarAction->setProperty("workplace", true);
    m_showToolbarAction->setCheckable(true);
    m_showToolbarAction->setChecked(readSetting(setting::ShowToolbar));
    connect(m_showToolbarAction, &QAction::toggled, this, [this](bool show) {
        showToolbarParts();
        writeSetting(setting::ShowToolbar, show);
    });
    m_viewMenu = new QMenu(this);
    m_viewMenu->setObjectName(QStringLiteral("viewMenu"));
    m_viewMenu->addAction(m_showToolbarAction);
    menuBar()->insertMenu(m_settingsMenu->menuAction(), m_viewMenu);
    showToolbarParts();
}

// View → Toolbar shows the buttons; the filter stays while the list has rows, with or without
// them, so that Ctrl+F always has a field to go to.
void MainWindow::showToolbarParts() {
    const bool buttons = m_showToolbarAction->isChecked();
    const bool filter = !m_links->isEmpty();
    for (QAction* part : m_toolbar->actions()) {
        const bool isFilter = part == m_filterStatusAction || part == m_filterTextAction;
        part->setVisible(isFilter ? filter : buttons);
    }
    m_toolbar->setVisible(buttons || filter);
    // The toolbar shows a part when it lays itself out; at once, so that Ctrl+F finds the field.
    if (m_toolbar->isVisible())
        m_toolbar->layout()->activate();
}

// The extension's chevrons are drawn once, in the palette of the moment: again for a new style.
void MainWindow::applyToolbarLook() {
    if (auto* more = m_toolbar->findChild<QToolButton*>(QStringLiteral("qt_toolbar_ext_button")))
        more->setIcon(style()->standardIcon(QStyle::SP_ToolBarHorizontalExtensionButton));
}

void MainWindow::applyToolbarLanguage() {
    const ToolbarTexts& texts = toolbarTextsFor(m_language);
    m_viewMenu->setTitle(texts.view.toString());
    m_showToolbarAction->setText(texts.toolbar.toString());
    m_toolbar->setWindowTitle(texts.toolbar.toString().remove(QLatin1Char('&')));
    // A menu's new title does not always tell its action's watchers.
    for (QAction* twin : m_toolbar->actions()) {
        if (const auto* command = twin->property("command").value<QAction*>())
            followCommand(*twin, *command);
    }
}

} // namespace bvlc
