/*
 * A list widget that takes rows dragged onto one of its entries. While the drag moves, the entry
 * under the pointer is kept in m_dropTarget and painted with a frame; leaving or dropping clears
 * it. A drop moves no data here: it ends in rowsDropped, which carries the entry's index, the
 * links and whether to copy.
 */
#include "gui/app/list/list_chooser.h"

#include "gui/app/list/row_drag.h"

#include <QDragEnterEvent>
#include <QDragLeaveEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QPainter>

namespace bvlc {

namespace {

// Read from each event anew, so pressing Ctrl during the drag turns the move into a copy.
Qt::DropAction wantedAction(const QDropEvent& event) {
    return event.modifiers().testFlag(Qt::ControlModifier) ? Qt::CopyAction : Qt::MoveAction;
}

bool carriesRows(const QDropEvent& event) {
    return event.mimeData() != nullptr && !draggedRows(*event.mimeData()).isEmpty();
}

} // namespace

ListChooser::ListChooser(QWidget* parent) : QListWidget(parent) {
    setAcceptDrops(true);
    viewport()->setAcceptDrops(true);
}

// Gives -1 for empty space and for the current entry, since rows cannot be dropped on the list
// they are in. With entry 2 current, a point over entry 2 gives -1 and one over entry 4 gives 4.
int ListChooser::targetAt(const QPoint& position) const {
    const QListWidgetItem* item = itemAt(position);
    const int list = item != nullptr ? row(item) : -1;
    return list == currentRow() ? -1 : list;
}

void ListChooser::showTarget(int list) {
    if (list == m_dropTarget)
        return;
    m_dropTarget = list;
    viewport()->update();
}

void ListChooser::dragEnterEvent(QDragEnterEvent* event) {
    if (!carriesRows(*event)) {
        event->ignore();
        return;
    }
    // Taken wherever it enters, as item views do: only then do the moves that follow come here,
    // and they say where it may go.
    dragMoveEvent(event);
    // Has to follow dragMoveEvent, which may just have ignored the event.
    event->accept();
}

void ListChooser::dragMoveEvent(QDragMoveEvent* event) {
    const int list = carriesRows(*event) ? targetAt(event->position().toPoint()) : -1;
    showTarget(list);
    const Qt::DropAction action = wantedAction(*event);
    if (list < 0 || !event->possibleActions().testFlag(action)) {
        event->ignore();
        return;
    }
    event->setDropAction(action); // the pointer shows a move or a copy
    event->accept();
}

void ListChooser::dragLeaveEvent(QDragLeaveEvent* event) {
    showTarget(-1);
    event->accept();
}

void ListChooser::dropEvent(QDropEvent* event) {
    // Worked out from the drop's own position, not from m_dropTarget, which is cleared next even
    // if the drop is refused.
    const int list = targetAt(event->position().toPoint());
    showTarget(-1);
    const QStringList links = event->mimeData() != nullptr ? draggedRows(*event->mimeData()) : QStringList();
    const Qt::DropAction action = wantedAction(*event);
    if (list < 0 || links.isEmpty() || !event->possibleActions().testFlag(action)) {
        event->ignore();
        return;
    }
    event->setDropAction(action);
    event->accept();
    emit rowsDropped(list, links, action == Qt::CopyAction);
}

void ListChooser::paintEvent(QPaintEvent* event) {
    QListWidget::paintEvent(event);
    // The list may have become shorter since the target was set, and item() gives null past the
    // end.
    if (m_dropTarget < 0 || m_dropTarget >= count())
        return;
    QPainter painter(viewport());
    // Drawn in by one pixel because the 2-pixel pen straddles the edge.
    const QRect place = visualItemRect(item(m_dropTarget)).adjusted(1, 1, -1, -1);
    QColor fill = palette().color(QPalette::Highlight);
    fill.setAlpha(64);
    painter.fillRect(place, fill);
    painter.setPen(QPen(palette().color(QPalette::Highlight), 2));
    painter.drawRect(place);
}

} // namespace bvlc
