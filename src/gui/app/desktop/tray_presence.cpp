#include "gui/app/desktop/tray_presence.h"

#include "gui/ui/program_icon.h"

#include <QAction>
#include <QMenu>
#include <QSystemTrayIcon>

namespace bvlc {

namespace {

std::function<bool()>& trayQuery() {
    static std::function<bool()> query;
    return query;
}

} // namespace

bool isTrayAvailable() {
    return trayQuery() ? trayQuery()() : QSystemTrayIcon::isSystemTrayAvailable();
}

void setTrayQuery(std::function<bool()> query) {
    trayQuery() = std::move(query);
}

TrayPresence::TrayPresence(QObject* parent) : QObject(parent) {
    setObjectName(QStringLiteral("trayPresence"));
    m_menu = new QMenu();
    m_menu->setObjectName(QStringLiteral("trayMenu"));
    // The actions are the presence's own, so that they are found below the window.
    m_showAction = new QAction(this);
    m_showAction->setObjectName(QStringLiteral("trayShowAction"));
    m_quitAction = new QAction(this);
    m_quitAction->setObjectName(QStringLiteral("trayQuitAction"));
    m_menu->addActions({m_showAction, m_quitAction});
    connect(m_showAction, &QAction::triggered, this, &TrayPresence::showWindowRequested);
    connect(m_quitAction, &QAction::triggered, this, &TrayPresence::quitRequested);
}

// Asking for a tray talks to the session bus, which libdbus may start on its own when none is
// known: only a program that has a schedule to keep asks.
void TrayPresence::makeIcon() {
    m_asked = true;
    if (!QSystemTrayIcon::isSystemTrayAvailable())
        return;
    m_icon = new QSystemTrayIcon(programIcon(), this);
    m_icon->setContextMenu(m_menu);
    m_icon->setToolTip(toolTip());
    connect(m_icon, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason reason) {
        if (reason == QSystemTrayIcon::Trigger || reason == QSystemTrayIcon::DoubleClick)
            emit showWindowRequested();
    });
}

// The menu has no parent widget to take it along.
TrayPresence::~TrayPresence() {
    delete m_menu;
}

void TrayPresence::showStates(const QStringList& lines, bool watching) {
    m_lines = lines;
    if (watching && !m_asked)
        makeIcon();
    if (m_icon == nullptr)
        return;
    m_icon->setToolTip(toolTip());
    m_icon->setVisible(watching);
}

void TrayPresence::setCaptions(const QString& title, const QString& showWindow, const QString& quit) {
    m_title = title;
    m_showAction->setText(showWindow);
    m_quitAction->setText(quit);
    if (m_icon != nullptr)
        m_icon->setToolTip(toolTip());
}

QString TrayPresence::toolTip() const {
    return (QStringList{m_title} + m_lines).join(QLatin1Char('\n'));
}

bool TrayPresence::isShown() const {
    return m_icon != nullptr && m_icon->isVisible();
}

} // namespace bvlc
