#pragma once

#include <QStyledItemDelegate>
#include <QTableView>

namespace bvlc {

class SvgImageList;

// Draws the grid's icons centred in their cells and gives the link text its bold or grey look.
class TLinkCellDelegate final : public QStyledItemDelegate {
    Q_OBJECT
public:
    TLinkCellDelegate(const SvgImageList& statusIcons, const SvgImageList& hostIcons, QObject* parent);

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override;

private:
    const SvgImageList& statusIcons_;
    const SvgImageList& hostIcons_;
};

// The link grid: whole-row multi-selection, grid lines, no drag and drop of its own (drops reach
// the main window), a link column that takes the width the other columns leave.
class TLinkGridView final : public QTableView {
    Q_OBJECT
public:
    explicit TLinkGridView(QWidget* parent);

    void setModel(QAbstractItemModel* model) override;

    // Width of the link column for the grid's current client width.
    int StretchedLinkColumnWidth() const;
    void StretchLinkColumn();
    // The header in the active style: on its button-shadow colour, every caption in full.
    // Called whenever the style changes.
    void ApplyHeaderLook();
    // Sizes the number column so that the largest row number ("12345.") shows in full; never
    // narrower than the designed width. Follows the rows, the font and the style by itself.
    void FitNumberColumn();
    // The width a column's visible cells ask for, as the view measures them.
    using QTableView::sizeHintForColumn;

signals:
    void keyDown(int key);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    QModelIndex moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers modifiers) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
};

} // namespace bvlc
