// The window's show, resize, close and key events, and its placement under the Positions key.
#include "gui/app/main_window.h"

#include "gui/app/check_controller.h"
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
    if (shown_ || event->spontaneous())
        return;
    shown_ = true;
    restorePlacement();
    QTimer::singleShot(0, this, &MainWindow::showPendingNotice);
    if (corners_) {
        corners_->SetSize(clientSize());
        cornerTimer_.start();
    }
    if (updateNotifier_)
        updateNotifier_->PlacePicture();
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
    savePlacement();
    saveGridColumns();
    if (checker_)
        checker_->requestAbort();
    saveKeptList();
    offerExportOfUnsavedList();
    if (updateNotifier_)
        updateNotifier_->StopDownload();
    QMainWindow::closeEvent(event);
}

void MainWindow::closeQuietly() {
    closingQuietly_ = true;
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
    RestoreWindowPlacement(*this);
}

void MainWindow::savePlacement() {
    SaveWindowPlacement(*this);
}

} // namespace bvlc
