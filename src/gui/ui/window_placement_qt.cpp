#include "gui/ui/window_placement_qt.h"

#include "core/settings/window_placement_store.h"

#include <QGuiApplication>
#include <QRect>
#include <QScreen>
#include <QWidget>

namespace bvlc {

namespace {

// The bounds stored and restored are the client area's in its normal state (before maximising):
// Qt places a top-level window by its client area and the window manager keeps it there, so what
// is saved comes back unchanged at the next start, whatever frame the window manager draws.
WindowBounds NormalBounds(const QWidget& window) {
    const QRect normal = window.isMaximized() || window.isMinimized() || window.isFullScreen()
                             ? window.normalGeometry()
                             : window.geometry();
    return {normal.left(), normal.top(), normal.width(), normal.height()};
}

void SetNormalBounds(QWidget& window, const WindowBounds& bounds) {
    window.setGeometry(bounds.left, bounds.top, bounds.width, bounds.height);
}

std::optional<std::int32_t> ScreenIndex(const QScreen* screen) {
    const qsizetype index = QGuiApplication::screens().indexOf(const_cast<QScreen*>(screen));
    if (index < 0)
        return std::nullopt;
    return static_cast<std::int32_t>(index);
}

std::optional<std::int32_t> NearestScreenIndex(const QWidget& window) {
    const QScreen* screen = QGuiApplication::screenAt(window.frameGeometry().center());
    return ScreenIndex(screen ? screen : window.screen());
}

} // namespace

DesktopRect VirtualDesktopRect() {
    QRect united;
    for (const QScreen* screen : QGuiApplication::screens())
        united = united.united(screen->geometry());
    return {united.left(), united.top(), united.left() + united.width(), united.top() + united.height()};
}

void SaveWindowPlacement(const QWidget& window) {
    WindowPlacementToSave placement;
    placement.normalBounds = NormalBounds(window);
    placement.minimized = window.isMinimized();
    placement.maximized = window.isMaximized();
    placement.monitor = NearestScreenIndex(window);
    if (placement.monitor)
        placement.primaryMonitor = ScreenIndex(QGuiApplication::primaryScreen());
    WriteWindowPlacement(placement);
}

void RestoreWindowPlacement(QWidget& window) {
    const StoredWindowPlacement stored = ReadWindowPlacement();
    SetNormalBounds(window, MergeStoredBounds(stored, NormalBounds(window)));
    if (stored.maximized) {
        window.setWindowState(window.windowState() | Qt::WindowMaximized);
        window.repaint();
        return;
    }
    const DesktopRect desktop = VirtualDesktopRect();
    if (desktop.right > desktop.left && desktop.bottom > desktop.top)
        SetNormalBounds(window, CorrectWindowPlacement(NormalBounds(window), desktop));
}

} // namespace bvlc
