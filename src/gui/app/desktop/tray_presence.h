#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>

class QAction;
class QMenu;
class QSystemTrayIcon;

namespace bvlc {

// The desktop offers a system tray (QSystemTrayIcon). A test may answer in its place; an empty
// function asks the desktop again. Asking may start a session bus: ask only with a schedule to keep.
bool isTrayAvailable();
void setTrayQuery(std::function<bool()> query);

// The program's icon in the tray while a list has a schedule: its tooltip tells each list's
// state, a click or Show window brings the window back, Quit ends the program.
class TrayPresence final : public QObject {
    Q_OBJECT
public:
    explicit TrayPresence(QObject* parent = nullptr);
    ~TrayPresence() override;
    TrayPresence(const TrayPresence&) = delete;
    TrayPresence& operator=(const TrayPresence&) = delete;

    // One line a list ("Forum A: 12 OK · 3 dead · 4 not checked"); shown while `watching`.
    void showStates(const QStringList& lines, bool watching);
    void setCaptions(const QString& title, const QString& showWindow, const QString& quit);
    QString toolTip() const;
    bool isShown() const;

signals:
    void showWindowRequested();
    void quitRequested();

private:
    void makeIcon();

    QString m_title;
    QStringList m_lines;
    QSystemTrayIcon* m_icon = nullptr; // only where the desktop offers a tray
    bool m_asked = false;              // whether it does, once a list had a schedule
    QMenu* m_menu = nullptr;
    QAction* m_showAction = nullptr;
    QAction* m_quitAction = nullptr;
};

} // namespace bvlc
