// The window's show, resize, close and key events, and its placement under the Positions key.
#include "gui/app/window/main_window.h"

#include "gui/app/list/check_controller.h"
#include "gui/app/list/link_grid_view.h"
#include "gui/app/list/link_list_model.h"
#include "gui/ui/corner_obj.h"
#include "gui/ui/update_notifier.h"
#include "gui/ui/window_placement_qt.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QShowEvent>
#include <QTimer>

namespace bvlc {

void MainWindow::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    if (m_shown || event->spontaneous())
        return;
    m_shown = true;
    restorePlacement();
    // The keys act on the list from the start, not on the first field of the toolbar.
    if (!m_links->isEmpty())
        m_grid->setFocus(Qt::OtherFocusReason);
    QTimer::singleShot(0, this, &MainWindow::showPendingNotice);
    if (m_corners) {
        m_corners->setSize(clientSize());
        m_cornerTimer.start();
    }
    if (m_updateNotifier)
        m_updateNotifier->placePicture();
    // Drops go to the window itself; the grid and the other children accept none of their own.
    setAcceptDrops(true);
}

void MainWindow::resizeEvent(QResizeEvent* event) {
    QMainWindow::resizeEvent(event);
    placeDropZoneCaptions();
    // The status bar's first panel takes what the others leave: its stretch in the bar's layout.
}

// Nothing the window started outlives it: the run and the update download end at once. The list
// with its results stays in the results store for the next start.
void MainWindow::closeEvent(QCloseEvent* event) {
    if (!m_closingQuietly && staysInTray()) {
        event->ignore();
        return;
    }
    const bool inTray = isInTray();
    m_inTray = false;
    savePlacement();
    saveGridColumns();
    if (m_checker)
        m_checker->requestAbort();
    saveKeptList();
    offerExportOfUnsavedList();
    if (m_updateNotifier)
        m_updateNotifier->stopDownload();
    QMainWindow::closeEvent(event);
    if (inTray)
        emit closedInTray();
}

void MainWindow::closeQuietly() {
    m_closingQuietly = true;
    close();
}

// Keys no child took reach the window: Esc stops a running check. An Esc that closes a menu or
// the grid's pop-up menu is taken by that menu and never arrives here.
void MainWindow::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier && isCheckRunning()) {
        stopCheck();
        event->accept();
        return;
    }
    QMainWindow::keyPressEvent(event);
}

void MainWindow::restorePlacement() {
    restoreWindowPlacement(*this);
}

void MainWindow::savePlacement() {
    saveWindowPlacement(*this);
}

} // namespace bvlc
