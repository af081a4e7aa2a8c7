#pragma once

#include <QStyledItemDelegate>
#include <QTableView>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>

class QMimeData;

namespace bvlc {

class SvgImageList;

// Draws the grid's icons centred in their cells and gives the link text its bold or grey look.
class LinkCellDelegate final : public QStyledItemDelegate {
    Q_OBJECT
public:
    LinkCellDelegate(const SvgImageList& statusIcons, const SvgImageList& hostIcons, QObject* parent);

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override;
    // The whole link shows as a tooltip only when its cell cuts it short.
    bool helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                   const QModelIndex& index) override;
    // Whether the cell's text is cut short ("…") at the option's size.
    bool isElided(const QStyleOptionViewItem& option, const QModelIndex& index) const;

private:
    const SvgImageList& m_statusIcons;
    const SvgImageList& m_hostIcons;
};

// The link grid: whole-row multi-selection, grid lines, a link column that takes the width the
// other columns leave. Drops reach the main window, not the grid. Selected rows can be dragged
// out (onto another list) once the window gives them a payload; a press on a row not selected
// still selects by dragging. The link never gets narrower than a readable width while a column
// that is empty in every row could give way: such columns hide until there is room again or they
// have something to show.
class LinkGridView final : public QTableView {
    Q_OBJECT
public:
    explicit LinkGridView(QWidget* parent);

    void setModel(QAbstractItemModel* model) override;

    // Width of the link column for the grid's current client width.
    int stretchedLinkColumnWidth() const;
    void stretchLinkColumn();
    // Widens the status column so that the longest of `words` shows in full beside its icon.
    void fitStatusColumn(const QStringList& words);
    // Sizes the reason column so that the longest of `words` shows in full.
    void fitReasonColumn(const QStringList& words);
    // A width the user chose before: the status column's short words are never cut by it, even by a
    // width stored when the column still held the reason too.
    void restoreColumnWidth(int column, int width);
    // The user's choice from the header's menu. A column shown by choice may still give way.
    void setColumnChosen(int column, bool shown);
    bool isColumnChosen(int column) const { return !m_chosenHidden.contains(column); }
    // Whether a column the user shows is hidden for now, to leave the link its readable width.
    bool hasGivenWay(int column) const { return m_givenWay.contains(column); }
    // The narrowest the link column is made while other columns can give way: some fifty
    // characters of the grid's font, enough for a host and the start of a path.
    int readableLinkWidth() const;
    // The header in the active style: on its button-shadow colour, every caption in full; a
    // selection light enough that the rows' grey, green and red marks stay readable on it.
    // Called whenever the style changes.
    void applyHeaderLook();
    // Sizes the number column so that the largest row number ("12345.") shows in full; never
    // narrower than the designed width. Follows the rows, the font and the style by itself.
    void fitNumberColumn();
    // The width a column's visible cells ask for, as the view measures them.
    using QTableView::sizeHintForColumn;
    // What a drag of the selected rows carries; nothing (the default) means rows are not dragged.
    void setRowDrag(std::function<std::unique_ptr<QMimeData>()> payload);
    void setRowDragEnabled(bool enabled) { m_rowDragEnabled = enabled; }
    // What a drag of the selected rows begun now would carry; null when none would begin.
    std::unique_ptr<QMimeData> rowDragPayload() const;

signals:
    void keyDown(int key);

private:
    void onSectionResized(int column, int oldWidth, int newWidth);
    void startRowDrag(const QPoint& pressed);
    int columnWidthFor(const QStringList& words, bool withIcon) const;
    void setFittedWidth(int column, int width);
    // Which empty columns give way at the present width; shows again those no longer needing to.
    void letEmptyColumnsGiveWay();
    // Lays the columns out afresh when rows brought something to a column that gave way.
    void onListRowsChanged(int first, int last, int firstColumn, int lastColumn);
    int shownWidthOf(int column) const;
    bool m_stretching = false;
    std::function<std::unique_ptr<QMimeData>()> m_rowDrag;
    bool m_rowDragEnabled = false;
    std::optional<QPoint> m_dragStart; // a press on a selected row, until it moves or is let go
    std::set<int> m_chosenHidden;
    std::set<int> m_givenWay;
    std::map<int, int> m_widthBeforeGivingWay;
    int m_fittedStatusWidth = 0;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    QModelIndex moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers modifiers) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;
};

} // namespace bvlc
