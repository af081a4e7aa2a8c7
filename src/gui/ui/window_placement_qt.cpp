#include "gui/ui/window_placement_qt.h"

#include "core/settings/window_placement_store.h"

#include <QGuiApplication>
#include <QRect>
#include <QScreen>
#include <QWidget>

namespace bvlc {

namespace {

WindowBounds OuterBounds(const QWidget& window) {
    const QRect frame = window.frameGeometry();
    return {frame.left(), frame.top(), frame.width(), frame.height()};
}

void SetOuterBounds(QWidget& window, const WindowBounds& bounds) {
    const QSize frameExtra = window.frameGeometry().size() - window.geometry().size();
    window.resize(bounds.width - frameExtra.width(), bounds.height - frameExtra.height());
    window.move(bounds.left, bounds.top); // moves the frame's corner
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
    placement.normalBounds = OuterBounds(window);
    placement.minimized = window.isMinimized();
    placement.maximized = window.isMaximized();
    placement.monitor = NearestScreenIndex(window);
    if (placement.monitor)
        placement.primaryMonitor = ScreenIndex(QGuiApplication::primaryScreen());
    WriteWindowPlacement(placement);
}

void RestoreWindowPlacement(QWidget& window) {
    const StoredWindowPlacement stored = ReadWindowPlacement();
    SetOuterBounds(window, MergeStoredBounds(stored, OuterBounds(window)));
    if (stored.maximized) {
        window.setWindowState(window.windowState() | Qt::WindowMaximized);
        window.repaint();
        return;
    }
    const DesktopRect desktop = VirtualDesktopRect();
    if (desktop.right > desktop.left && desktop.bottom > desktop.top)
        SetOuterBounds(window, CorrectWindowPlacement(OuterBounds(window), desktop));
}

} // namespace bvlc
