#include "gui/app/link_grid_view.h"

#include "gui/app/link_cell_rules.h"
#include "gui/app/link_list_model.h"
#include "gui/app/svg_image_list.h"

#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPainter>
#include <QStyle>

#include <algorithm>
#include <cmath>

namespace bvlc {

namespace {

// Design sizes are for 144 pixels per inch; Qt's device-independent pixels are 96 per inch.
constexpr int Scaled(int designPixels) {
    return designPixels * 2 / 3;
}

} // namespace

TLinkCellDelegate::TLinkCellDelegate(const SvgImageList& statusIcons, const SvgImageList& hostIcons,
                                     QObject* parent)
    : QStyledItemDelegate(parent), statusIcons_(statusIcons), hostIcons_(hostIcons) {}

void TLinkCellDelegate::initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const {
    QStyledItemDelegate::initStyleOption(option, index);
    option->state &= ~QStyle::State_HasFocus;
    if (const QVariant number = index.data(LinkListModel::RowNumberRole); number.isValid()) {
        option->text = number.toString();
        option->features |= QStyleOptionViewItem::HasDisplay;
    }
    const QVariant look = index.data(LinkListModel::TextLookRole);
    if (!look.isValid())
        return;
    switch (static_cast<LinkTextLook>(look.toInt())) {
    case LinkTextLook::Bold:
        option->font.setBold(true);
        break;
    case LinkTextLook::Grey: {
        const QColor grey = option->palette.color(QPalette::Disabled, QPalette::Text);
        option->palette.setColor(QPalette::Text, grey);
        // On the selection plain grey vanishes into the highlight; a dimmed selection text stays legible.
        const QColor selected = option->palette.color(QPalette::HighlightedText);
        const QColor highlight = option->palette.color(QPalette::Highlight);
        option->palette.setColor(QPalette::HighlightedText,
                                 QColor((selected.red() * 2 + highlight.red()) / 3,
                                        (selected.green() * 2 + highlight.green()) / 3,
                                        (selected.blue() * 2 + highlight.blue()) / 3));
        break;
    }
    case LinkTextLook::Unchanged:
        break;
    }
}

void TLinkCellDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                              const QModelIndex& index) const {
    QStyledItemDelegate::paint(painter, option, index);
    if (const QVariant status = index.data(LinkListModel::StatusIconRole); status.isValid())
        statusIcons_.PaintCentred(*painter, option.rect, status.toInt());
    if (const QVariant host = index.data(LinkListModel::HostIconRole); host.isValid())
        hostIcons_.PaintCentred(*painter, option.rect, host.toInt());
}

TLinkGridView::TLinkGridView(QWidget* parent) : QTableView(parent) {
    setObjectName(QStringLiteral("linkGrid"));
    setSelectionBehavior(SelectRows);
    setSelectionMode(ExtendedSelection);
    setShowGrid(true);
    setDragEnabled(false);
    setAcceptDrops(false);
    viewport()->setAcceptDrops(false);
    setDragDropMode(NoDragDrop);
    setEditTriggers(NoEditTriggers);
    setWordWrap(false);
    setTextElideMode(Qt::ElideRight);
    setHorizontalScrollMode(ScrollPerPixel);
    verticalHeader()->hide();
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setDefaultSectionSize(Scaled(31));
    horizontalHeader()->setFixedHeight(Scaled(32));
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    horizontalHeader()->setStretchLastSection(false);
    horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    setContextMenuPolicy(Qt::CustomContextMenu);
}

void TLinkGridView::setModel(QAbstractItemModel* model) {
    QTableView::setModel(model);
    if (model != nullptr) {
        connect(model, &QAbstractItemModel::rowsInserted, this, &TLinkGridView::FitNumberColumn);
        connect(model, &QAbstractItemModel::rowsRemoved, this, &TLinkGridView::FitNumberColumn);
    }
    setColumnWidth(LinkListModel::NumberColumn, Scaled(50));
    setColumnWidth(LinkListModel::HostColumn, Scaled(32));
    setColumnWidth(LinkListModel::LinkColumn, Scaled(600));
    setColumnWidth(LinkListModel::StatusColumn, Scaled(60));
}

int TLinkGridView::StretchedLinkColumnWidth() const {
    const QHeaderView* header = horizontalHeader();
    int others = 0;
    for (int column = 0; column < header->count(); ++column) {
        if (column != LinkListModel::LinkColumn)
            others += header->sectionSize(column);
    }
    const int lastWidth = header->count() > 0 ? header->sectionSize(header->count() - 1) : 0;
    // std::nearbyint rounds half to even in the default rounding mode.
    const int freeStrip = static_cast<int>(std::nearbyint(lastWidth * 0.5));
    return viewport()->width() - others - freeStrip;
}

void TLinkGridView::StretchLinkColumn() {
    if (model() != nullptr)
        setColumnWidth(LinkListModel::LinkColumn, StretchedLinkColumnWidth());
}

void TLinkGridView::keyPressEvent(QKeyEvent* event) {
    const int key = event->key();
    if (key == Qt::Key_Delete || key == Qt::Key_Return || key == Qt::Key_Enter) {
        emit keyDown(key);
        event->accept();
        return;
    }
    QTableView::keyPressEvent(event);
}

// Home and End go to the first and the last row, as in a list, rather than along the row.
QModelIndex TLinkGridView::moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers modifiers) {
    if (cursorAction == MoveHome || cursorAction == MoveEnd)
        modifiers |= Qt::ControlModifier;
    return QTableView::moveCursor(cursorAction, modifiers);
}

void TLinkGridView::resizeEvent(QResizeEvent* event) {
    QTableView::resizeEvent(event);
    StretchLinkColumn();
}

void TLinkGridView::ApplyHeaderLook() {
    QPalette headerPalette; // only these roles are the header's own; the rest follow the style
    const QColor buttonShadow = QApplication::palette(this).color(QPalette::Dark);
    headerPalette.setColor(QPalette::Button, buttonShadow);
    headerPalette.setColor(QPalette::Window, buttonShadow); // the strip right of the last section
    horizontalHeader()->setPalette(headerPalette);
    // A font wider than the designed one must not cut the status caption short.
    const int statusCaptionWidth = horizontalHeader()->sectionSizeHint(LinkListModel::StatusColumn);
    if (columnWidth(LinkListModel::StatusColumn) < statusCaptionWidth) {
        setColumnWidth(LinkListModel::StatusColumn, statusCaptionWidth);
        StretchLinkColumn();
    }
}

void TLinkGridView::FitNumberColumn() {
    const int rows = model() != nullptr ? model()->rowCount() : 0;
    // The widest number is the last one; the delegate measures it as it will draw it, in the
    // grid's present font and style, and the grid line takes a pixel of the cell.
    int needed = Scaled(50);
    if (rows > 0) {
        QStyleOptionViewItem option;
        initViewItemOption(&option);
        const QModelIndex last = model()->index(rows - 1, LinkListModel::NumberColumn);
        needed = std::max(needed,
                          itemDelegateForIndex(last)->sizeHint(option, last).width() + (showGrid() ? 1 : 0));
    }
    if (columnWidth(LinkListModel::NumberColumn) != needed) {
        setColumnWidth(LinkListModel::NumberColumn, needed);
        StretchLinkColumn();
    }
}

void TLinkGridView::changeEvent(QEvent* event) {
    QTableView::changeEvent(event);
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange)
        FitNumberColumn();
}

} // namespace bvlc
