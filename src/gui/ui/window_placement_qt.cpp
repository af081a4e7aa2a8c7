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
WindowBounds normalBounds(const QWidget& window) {
    const QRect normal = window.isMaximized() || window.isMinimized() || window.isFullScreen()
                             ? window.normalGeometry()
                             : window.geometry();
    return {normal.left(), normal.top(), normal.width(), normal.height()};
}

void setNormalBounds(QWidget& window, const WindowBounds& bounds) {
    window.setGeometry(bounds.left, bounds.top, bounds.width, bounds.height);
}

std::optional<std::int32_t> screenIndex(const QScreen* screen) {
    const qsizetype index = QGuiApplication::screens().indexOf(const_cast<QScreen*>(screen));
    if (index < 0)
        return std::nullopt;
    return static_cast<std::int32_t>(index);
}

std::optional<std::int32_t> nearestScreenIndex(const QWidget& window) {
    const QScreen* screen = QGuiApplication::screenAt(window.frameGeometry().center());
    return screenIndex(screen ? screen : window.screen());
}

} // namespace

DesktopRect virtualDesktopRect() {
    QRect united;
    for (const QScreen* screen : QGuiApplication::screens())
        united = united.united(screen->geometry());
    return {united.left(), united.top(), united.left() + united.width(), united.top() + united.height()};
}

void saveWindowPlacement(const QWidget& window) {
    WindowPlacementToSave placement;
    placement.normalBounds = normalBounds(window);
    placement.minimized = window.isMinimized();
    placement.maximized = window.isMaximized();
    placement.monitor = nearestScreenIndex(window);
    if (placement.monitor)
        placement.primaryMonitor = screenIndex(QGuiApplication::primaryScreen());
    writeWindowPlacement(placement);
}

void restoreWindowPlacement(QWidget& window) {
    const StoredWindowPlacement stored = readWindowPlacement();
    setNormalBounds(window, mergeStoredBounds(stored, normalBounds(window)));
    if (stored.maximized) {
        window.setWindowState(window.windowState() | Qt::WindowMaximized);
        window.repaint();
        return;
    }
    const DesktopRect desktop = virtualDesktopRect();
    if (desktop.right > desktop.left && desktop.bottom > desktop.top)
        setNormalBounds(window, correctWindowPlacement(normalBounds(window), desktop));
}

} // namespace bvlc
