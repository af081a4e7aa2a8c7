#include "gui/app/link_grid_view.h"

#include "gui/app/link_cell_rules.h"
#include "gui/app/link_list_model.h"
#include "gui/app/svg_image_list.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QHeaderView>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QPainter>
#include <QStyle>
#include <QToolTip>

#include <algorithm>

namespace bvlc {

namespace {

// Design sizes are for 144 pixels per inch; Qt's device-independent pixels are 96 per inch.
constexpr int Scaled(int designPixels) {
    return designPixels * 2 / 3;
}

constexpr QSize StatusIconSize(16, 16);
// The status column grows to its words up to this width, so that the link keeps most of the row.
constexpr int MostStatusDesignWidth = 480;

QColor Blend(const QColor& over, const QColor& under, double share) {
    const auto mix = [share](int a, int b) { return static_cast<int>(a * share + b * (1 - share)); };
    return QColor(mix(over.red(), under.red()), mix(over.green(), under.green()),
                  mix(over.blue(), under.blue()));
}

// A selection tinted with the style's highlight but as light (or, in the dark style, as dark) as
// the grid's ground, so that the text keeps its own colour on it.
QPalette SelectionPalette(const QPalette& style) {
    QPalette palette;
    const QColor base = style.color(QPalette::Base);
    const bool dark = base.lightness() < 128;
    const QColor highlight = style.color(QPalette::Active, QPalette::Highlight);
    palette.setColor(QPalette::Active, QPalette::Highlight, Blend(highlight, base, dark ? 0.38 : 0.28));
    palette.setColor(QPalette::Inactive, QPalette::Highlight, Blend(highlight, base, dark ? 0.3 : 0.16));
    return palette;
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
    if (index.data(LinkListModel::StatusIconRole).isValid()) {
        // Room for the icon the paint draws left of the words.
        option->features |= QStyleOptionViewItem::HasDecoration;
        option->decorationSize = StatusIconSize;
        option->decorationPosition = QStyleOptionViewItem::Left;
    }
    if (const QVariant look = index.data(LinkListModel::TextLookRole); look.isValid()) {
        switch (static_cast<LinkTextLook>(look.toInt())) {
        case LinkTextLook::Bold:
            option->font.setBold(true);
            break;
        case LinkTextLook::Grey:
            option->palette.setColor(QPalette::Text,
                                     option->palette.color(QPalette::Disabled, QPalette::Text));
            break;
        case LinkTextLook::Unchanged:
            break;
        }
    }
    // The selection is light enough for the text to keep its own colour, grey included.
    option->palette.setColor(QPalette::HighlightedText, option->palette.color(QPalette::Text));
}

bool TLinkCellDelegate::isElided(const QStyleOptionViewItem& option, const QModelIndex& index) const {
    QStyleOptionViewItem cell = option;
    initStyleOption(&cell, index);
    const QWidget* widget = cell.widget;
    const QStyle* style = widget != nullptr ? widget->style() : QApplication::style();
    const QRect textRect = style->subElementRect(QStyle::SE_ItemViewItemText, &cell, widget);
    // The style keeps this margin on either side of the text inside its rectangle.
    const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, widget) + 1;
    return QFontMetrics(cell.font).horizontalAdvance(cell.text) > textRect.width() - 2 * margin;
}

bool TLinkCellDelegate::helpEvent(QHelpEvent* event, QAbstractItemView* view,
                                  const QStyleOptionViewItem& option, const QModelIndex& index) {
    const bool showsWholeText =
        index.column() == LinkListModel::LinkColumn || index.column() == LinkListModel::NameColumn;
    if (event == nullptr || event->type() != QEvent::ToolTip || !showsWholeText)
        return QStyledItemDelegate::helpEvent(event, view, option, index);
    if (isElided(option, index))
        QToolTip::showText(event->globalPos(), index.data(LinkListModel::FullLinkRole).toString(), view,
                           option.rect);
    else
        QToolTip::hideText();
    return true;
}

void TLinkCellDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                              const QModelIndex& index) const {
    QStyledItemDelegate::paint(painter, option, index);
    if (const QVariant status = index.data(LinkListModel::StatusIconRole); status.isValid()) {
        QStyleOptionViewItem cell = option;
        initStyleOption(&cell, index);
        const QWidget* widget = cell.widget;
        const QStyle* style = widget != nullptr ? widget->style() : QApplication::style();
        const QRect iconRect = style->subElementRect(QStyle::SE_ItemViewItemDecoration, &cell, widget);
        statusIcons_.PaintCentred(*painter, iconRect, status.toInt());
    }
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
    setColumnWidth(LinkListModel::NameColumn, Scaled(270));
    setColumnWidth(LinkListModel::SizeColumn, Scaled(120));
}

int TLinkGridView::StretchedLinkColumnWidth() const {
    const QHeaderView* header = horizontalHeader();
    int others = 0;
    for (int column = 0; column < header->count(); ++column) {
        if (column != LinkListModel::LinkColumn)
            others += header->sectionSize(column);
    }
    return std::max(Scaled(150), viewport()->width() - others);
}

void TLinkGridView::StretchLinkColumn() {
    if (model() != nullptr)
        setColumnWidth(LinkListModel::LinkColumn, StretchedLinkColumnWidth());
}

void TLinkGridView::FitStatusColumn(const QStringList& words) {
    QStyleOptionViewItem option;
    initViewItemOption(&option);
    option.features |= QStyleOptionViewItem::HasDisplay | QStyleOptionViewItem::HasDecoration;
    option.decorationSize = StatusIconSize;
    int needed = horizontalHeader()->sectionSizeHint(LinkListModel::StatusColumn);
    for (const QString& word : words) {
        option.text = word;
        needed = std::max(needed,
                          style()->sizeFromContents(QStyle::CT_ItemViewItem, &option, QSize(), this).width() +
                              (showGrid() ? 1 : 0));
    }
    // Longer words (a verdict with a long reason) are cut short; the cell's hint says them whole.
    needed = std::min(needed, std::max(Scaled(MostStatusDesignWidth),
                                       horizontalHeader()->sectionSizeHint(LinkListModel::StatusColumn)));
    if (columnWidth(LinkListModel::StatusColumn) != needed) {
        setColumnWidth(LinkListModel::StatusColumn, needed);
        StretchLinkColumn();
    }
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
    setPalette(SelectionPalette(QApplication::palette(this)));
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
