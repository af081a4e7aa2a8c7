#pragma once

#include <QListWidget>

namespace bvlc {

// The side panel's lines, one a list. Rows dragged from the grid onto another list go there:
// moved, or copied while Ctrl is held, as in a file manager; the list under the pointer shows as
// the drop target. The shown list takes no drop: the rows are in it already.
class ListChooser final : public QListWidget {
    Q_OBJECT
public:
    explicit ListChooser(QWidget* parent);

    // The list a drop would go to now, -1 for none.
    int dropTarget() const { return m_dropTarget; }

signals:
    void rowsDropped(int list, const QStringList& links, bool copy);

protected:
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    // The list a drop at `position` (in the viewport) would go to, -1 for none.
    int targetAt(const QPoint& position) const;
    void showTarget(int list);

    int m_dropTarget = -1;
};

} // namespace bvlc
