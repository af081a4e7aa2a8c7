#include "gui/app/list/link_grid_view.h"

#include "gui/app/list/link_cell_rules.h"
#include "gui/app/list/link_list_model.h"
#include "gui/app/list/svg_image_list.h"
#include "gui/ui/contrast.h"

#include <QAbstractItemView>
#include <QAbstractProxyModel>
#include <QApplication>
#include <QDrag>
#include <QHeaderView>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QStringList>
#include <QStyle>
#include <QToolTip>

#include <algorithm>

namespace bvlc {

namespace {

// Design sizes are for 144 pixels per inch; Qt's device-independent pixels are 96 per inch.
constexpr int scaled(int designPixels) {
    return designPixels * 2 / 3;
}

constexpr QSize StatusIconSize(16, 16);
// The status and reason columns grow to their words up to this width, so that the link keeps most
// of the row; the longest words of both languages are well within it.
constexpr int MostWordsDesignWidth = 480;
constexpr int ReadableLinkCharacters = 50;
// The columns that may give way when empty, the first to give way first.
constexpr int GiveWayOrder[] = {LinkListModel::PackageColumn, LinkListModel::CheckedColumn,
                                LinkListModel::SizeColumn, LinkListModel::NameColumn,
                                LinkListModel::ReasonColumn};

const LinkListModel* listOf(const QAbstractItemModel* model) {
    const auto* proxy = qobject_cast<const QAbstractProxyModel*>(model);
    return qobject_cast<const LinkListModel*>(proxy != nullptr ? proxy->sourceModel() : model);
}

QColor blend(const QColor& over, const QColor& under, double share) {
    const auto mix = [share](int a, int b) { return static_cast<int>(a * share + b * (1 - share)); };
    return QColor(mix(over.red(), under.red()), mix(over.green(), under.green()),
                  mix(over.blue(), under.blue()));
}

// A selection tinted with the style's highlight but as light (or, in the dark style, as dark) as
// the grid's ground, so that the text keeps its own colour on it; the grey of rows that are not
// OK is deepened until it reads at text contrast on the ground and on either tint.
QPalette selectionPalette(const QPalette& style) {
    QPalette palette;
    const QColor base = style.color(QPalette::Base);
    const bool dark = base.lightness() < 128;
    const QColor highlight = style.color(QPalette::Active, QPalette::Highlight);
    const QColor activeTint = blend(highlight, base, dark ? 0.38 : 0.28);
    const QColor inactiveTint = blend(highlight, base, dark ? 0.3 : 0.16);
    palette.setColor(QPalette::Active, QPalette::Highlight, activeTint);
    palette.setColor(QPalette::Inactive, QPalette::Highlight, inactiveTint);
    const QColor grey = readableOn(style.color(QPalette::Disabled, QPalette::Text),
                                   {base, style.color(QPalette::AlternateBase), activeTint, inactiveTint});
    palette.setColor(QPalette::Disabled, QPalette::Text, grey);
    return palette;
}

} // namespace

LinkCellDelegate::LinkCellDelegate(const SvgImageList& statusIcons, const SvgImageList& hostIcons,
                                   QObject* parent)
    : QStyledItemDelegate(parent), m_statusIcons(statusIcons), m_hostIcons(hostIcons) {}

void LinkCellDelegate::initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const {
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

bool LinkCellDelegate::isElided(const QStyleOptionViewItem& option, const QModelIndex& index) const {
    QStyleOptionViewItem cell = option;
    initStyleOption(&cell, index);
    const QWidget* widget = cell.widget;
    const QStyle* style = widget != nullptr ? widget->style() : QApplication::style();
    const QRect textRect = style->subElementRect(QStyle::SE_ItemViewItemText, &cell, widget);
    // The style keeps this margin on either side of the text inside its rectangle.
    const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, widget) + 1;
    return QFontMetrics(cell.font).horizontalAdvance(cell.text) > textRect.width() - 2 * margin;
}

bool LinkCellDelegate::helpEvent(QHelpEvent* event, QAbstractItemView* view,
                                 const QStyleOptionViewItem& option, const QModelIndex& index) {
    const bool showsWholeText =
        index.column() == LinkListModel::LinkColumn || index.column() == LinkListModel::NameColumn;
    if (event == nullptr || event->type() != QEvent::ToolTip || !showsWholeText)
        return QStyledItemDelegate::helpEvent(event, view, option, index);
    // The whole text when the cell cuts it short, and what the model adds (where a link came from).
    QStringList lines;
    if (isElided(option, index))
        lines.append(index.data(LinkListModel::FullLinkRole).toString());
    if (const QString hint = index.data(Qt::ToolTipRole).toString(); !hint.isEmpty())
        lines.append(hint);
    if (lines.isEmpty())
        QToolTip::hideText();
    else
        QToolTip::showText(event->globalPos(), lines.join(QLatin1Char('\n')), view, option.rect);
    return true;
}

void LinkCellDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                             const QModelIndex& index) const {
    QStyledItemDelegate::paint(painter, option, index);
    if (const QVariant status = index.data(LinkListModel::StatusIconRole); status.isValid()) {
        QStyleOptionViewItem cell = option;
        initStyleOption(&cell, index);
        const QWidget* widget = cell.widget;
        const QStyle* style = widget != nullptr ? widget->style() : QApplication::style();
        const QRect iconRect = style->subElementRect(QStyle::SE_ItemViewItemDecoration, &cell, widget);
        m_statusIcons.paintCentred(*painter, iconRect, status.toInt());
    }
    if (const QVariant host = index.data(LinkListModel::HostIconRole); host.isValid())
        m_hostIcons.paintCentred(*painter, option.rect, host.toInt());
}

LinkGridView::LinkGridView(QWidget* parent) : QTableView(parent) {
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
    verticalHeader()->setDefaultSectionSize(scaled(31));
    horizontalHeader()->setFixedHeight(scaled(32));
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    horizontalHeader()->setStretchLastSection(false);
    horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    setContextMenuPolicy(Qt::CustomContextMenu);
    connect(horizontalHeader(), &QHeaderView::sectionResized, this, &LinkGridView::onSectionResized);
}

// Whatever column the user makes narrower or wider, the link column takes up the difference:
// no grey strip opens right of the last column. Made narrower than that itself, it springs back.
void LinkGridView::onSectionResized(int column, int, int newWidth) {
    if (model() == nullptr)
        return;
    if (column != LinkListModel::LinkColumn || newWidth < stretchedLinkColumnWidth())
        stretchLinkColumn();
}

void LinkGridView::setModel(QAbstractItemModel* model) {
    if (const LinkListModel* list = listOf(this->model()))
        disconnect(list, nullptr, this, nullptr);
    QTableView::setModel(model);
    if (model != nullptr) {
        connect(model, &QAbstractItemModel::rowsInserted, this, &LinkGridView::fitNumberColumn);
        connect(model, &QAbstractItemModel::rowsRemoved, this, &LinkGridView::fitNumberColumn);
        connect(model, &QAbstractItemModel::modelReset, this, &LinkGridView::fitNumberColumn);
        connect(model, &QAbstractItemModel::layoutChanged, this, &LinkGridView::fitNumberColumn);
    }
    if (const LinkListModel* list = listOf(model)) {
        connect(list, &QAbstractItemModel::dataChanged, this,
                [this](const QModelIndex& from, const QModelIndex& to) {
                    onListRowsChanged(from.row(), to.row(), from.column(), to.column());
                });
        connect(list, &QAbstractItemModel::rowsInserted, this,
                [this](const QModelIndex&, int first, int last) {
                    onListRowsChanged(first, last, 0, LinkListModel::ColumnCount - 1);
                });
        // Rows gone may leave a column empty.
        connect(list, &QAbstractItemModel::rowsRemoved, this, &LinkGridView::stretchLinkColumn);
        connect(list, &QAbstractItemModel::modelReset, this, &LinkGridView::stretchLinkColumn);
    }
    setColumnWidth(LinkListModel::NumberColumn, scaled(50));
    setColumnWidth(LinkListModel::HostColumn, scaled(32));
    setColumnWidth(LinkListModel::LinkColumn, scaled(600));
    setColumnWidth(LinkListModel::StatusColumn, scaled(60));
    setColumnWidth(LinkListModel::ReasonColumn, scaled(240));
    setColumnWidth(LinkListModel::NameColumn, scaled(270));
    setColumnWidth(LinkListModel::SizeColumn, scaled(120));
    setColumnWidth(LinkListModel::PackageColumn, scaled(150));
}

int LinkGridView::readableLinkWidth() const {
    return fontMetrics().averageCharWidth() * ReadableLinkCharacters;
}

int LinkGridView::stretchedLinkColumnWidth() const {
    const QHeaderView* header = horizontalHeader();
    int others = 0;
    for (int column = 0; column < header->count(); ++column) {
        if (column != LinkListModel::LinkColumn && !header->isSectionHidden(column))
            others += header->sectionSize(column);
    }
    return std::max(readableLinkWidth(), viewport()->width() - others);
}

void LinkGridView::stretchLinkColumn() {
    if (model() == nullptr || m_stretching)
        return;
    m_stretching = true;
    letEmptyColumnsGiveWay();
    setColumnWidth(LinkListModel::LinkColumn, stretchedLinkColumnWidth());
    m_stretching = false;
}

void LinkGridView::setColumnChosen(int column, bool shown) {
    if (shown)
        m_chosenHidden.erase(column);
    else
        m_chosenHidden.insert(column);
    if (m_givenWay.erase(column) > 0)
        m_widthBeforeGivingWay.erase(column);
    setColumnHidden(column, !shown);
    stretchLinkColumn();
}

int LinkGridView::shownWidthOf(int column) const {
    if (const auto kept = m_widthBeforeGivingWay.find(column); kept != m_widthBeforeGivingWay.end())
        return kept->second;
    return horizontalHeader()->sectionSize(column);
}

// Every column that gave way is counted back in first: with room enough they all show again.
void LinkGridView::letEmptyColumnsGiveWay() {
    const LinkListModel* list = listOf(model());
    // Before the grid shows, its width says nothing yet (and the stored widths are being set).
    if (list == nullptr || !isVisible())
        return;
    const QHeaderView* header = horizontalHeader();
    int others = 0;
    for (int column = 0; column < header->count(); ++column) {
        if (column != LinkListModel::LinkColumn && isColumnChosen(column) &&
            (!header->isSectionHidden(column) || hasGivenWay(column)))
            others += shownWidthOf(column);
    }
    const int readable = readableLinkWidth();
    std::set<int> giving;
    for (int column : GiveWayOrder) {
        if (viewport()->width() - others >= readable)
            break;
        if (isColumnChosen(column) && !list->columnHasContent(column)) {
            giving.insert(column);
            others -= shownWidthOf(column);
        }
    }
    if (giving == m_givenWay)
        return;
    for (int column : GiveWayOrder) {
        if (!isColumnChosen(column))
            continue;
        const bool gives = giving.contains(column);
        if (gives && !hasGivenWay(column))
            m_widthBeforeGivingWay[column] = header->sectionSize(column);
        setColumnHidden(column, gives);
        if (!gives && hasGivenWay(column)) {
            setColumnWidth(column, m_widthBeforeGivingWay[column]);
            m_widthBeforeGivingWay.erase(column);
        }
    }
    m_givenWay = std::move(giving);
}

void LinkGridView::onListRowsChanged(int first, int last, int firstColumn, int lastColumn) {
    const LinkListModel* list = listOf(model());
    if (list == nullptr || m_givenWay.empty())
        return;
    for (int column : m_givenWay) {
        if (column >= firstColumn && column <= lastColumn && list->columnHasContent(column, first, last)) {
            stretchLinkColumn();
            return;
        }
    }
}

// As the cell measures them, in the grid's present font and style; the grid line takes a pixel.
int LinkGridView::columnWidthFor(const QStringList& words, bool withIcon) const {
    QStyleOptionViewItem option;
    initViewItemOption(&option);
    option.features |= QStyleOptionViewItem::HasDisplay;
    if (withIcon) {
        option.features |= QStyleOptionViewItem::HasDecoration;
        option.decorationSize = StatusIconSize;
    }
    int needed = 0;
    for (const QString& word : words) {
        option.text = word;
        needed = std::max(needed,
                          style()->sizeFromContents(QStyle::CT_ItemViewItem, &option, QSize(), this).width() +
                              (showGrid() ? 1 : 0));
    }
    return std::min(needed, scaled(MostWordsDesignWidth));
}

void LinkGridView::setFittedWidth(int column, int width) {
    width = std::max(width, horizontalHeader()->sectionSizeHint(column));
    if (hasGivenWay(column)) {
        m_widthBeforeGivingWay[column] = width;
        return;
    }
    if (columnWidth(column) != width) {
        setColumnWidth(column, width);
        stretchLinkColumn();
    }
}

void LinkGridView::setRowDrag(std::function<std::unique_ptr<QMimeData>()> payload) {
    m_rowDrag = std::move(payload);
}

std::unique_ptr<QMimeData> LinkGridView::rowDragPayload() const {
    return m_rowDragEnabled && m_rowDrag ? m_rowDrag() : nullptr;
}

// A press on a selected row may begin a drag of the whole selection: the table would make it
// the only selected row on the first move, so the moves are held back until the drag is clear.
void LinkGridView::mousePressEvent(QMouseEvent* event) {
    const QModelIndex pressed = indexAt(event->position().toPoint());
    m_dragStart.reset();
    if (m_rowDragEnabled && m_rowDrag && event->button() == Qt::LeftButton &&
        event->modifiers() == Qt::NoModifier && pressed.isValid() && selectionModel() != nullptr &&
        selectionModel()->isSelected(pressed))
        m_dragStart = event->position().toPoint();
    QTableView::mousePressEvent(event);
}

void LinkGridView::mouseMoveEvent(QMouseEvent* event) {
    if (!m_dragStart) {
        QTableView::mouseMoveEvent(event);
        return;
    }
    if (!event->buttons().testFlag(Qt::LeftButton)) {
        m_dragStart.reset();
        return;
    }
    if ((event->position().toPoint() - *m_dragStart).manhattanLength() >= QApplication::startDragDistance()) {
        const QPoint pressed = *m_dragStart;
        m_dragStart.reset();
        startRowDrag(pressed);
    }
}

void LinkGridView::mouseReleaseEvent(QMouseEvent* event) {
    m_dragStart.reset();
    QTableView::mouseReleaseEvent(event);
}

// The drop decides what becomes of the rows (the window moves them with an Undo), never the drag.
// The pointer carries a picture of the row it took hold of, its first columns.
void LinkGridView::startRowDrag(const QPoint& pressed) {
    std::unique_ptr<QMimeData> payload = rowDragPayload();
    if (!payload)
        return;
    auto* drag = new QDrag(this);
    drag->setMimeData(payload.release());
    const QRect cell = visualRect(indexAt(pressed));
    const QRect row = QRect(0, cell.top(), std::min(viewport()->width(), scaled(360)), cell.height());
    if (cell.isValid()) {
        drag->setPixmap(viewport()->grab(row));
        // Below and right of the pointer, so that the list under it stays readable.
        drag->setHotSpot(QPoint(-scaled(12), -scaled(12)));
    }
    drag->exec(Qt::MoveAction | Qt::CopyAction, Qt::MoveAction);
}

void LinkGridView::fitStatusColumn(const QStringList& words) {
    m_fittedStatusWidth = std::max(columnWidthFor(words, true),
                                   horizontalHeader()->sectionSizeHint(LinkListModel::StatusColumn));
    setFittedWidth(LinkListModel::StatusColumn, m_fittedStatusWidth);
}

void LinkGridView::restoreColumnWidth(int column, int width) {
    if (column == LinkListModel::StatusColumn)
        width = std::max(width, m_fittedStatusWidth);
    setColumnWidth(column, width);
}

void LinkGridView::fitReasonColumn(const QStringList& words) {
    setFittedWidth(LinkListModel::ReasonColumn, columnWidthFor(words, false));
}

void LinkGridView::keyPressEvent(QKeyEvent* event) {
    const int key = event->key();
    if (key == Qt::Key_Delete || key == Qt::Key_Return || key == Qt::Key_Enter) {
        emit keyDown(key);
        event->accept();
        return;
    }
    QTableView::keyPressEvent(event);
}

// Home and End go to the first and the last row, as in a list, rather than along the row.
QModelIndex LinkGridView::moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers modifiers) {
    if (cursorAction == MoveHome || cursorAction == MoveEnd)
        modifiers |= Qt::ControlModifier;
    return QTableView::moveCursor(cursorAction, modifiers);
}

void LinkGridView::resizeEvent(QResizeEvent* event) {
    QTableView::resizeEvent(event);
    stretchLinkColumn();
}

void LinkGridView::showEvent(QShowEvent* event) {
    QTableView::showEvent(event);
    stretchLinkColumn();
}

void LinkGridView::applyHeaderLook() {
    QPalette headerPalette; // only these roles are the header's own; the rest follow the style
    const QColor buttonShadow = QApplication::palette(this).color(QPalette::Dark);
    headerPalette.setColor(QPalette::Button, buttonShadow);
    headerPalette.setColor(QPalette::Window, buttonShadow); // the strip right of the last section
    horizontalHeader()->setPalette(headerPalette);
    setPalette(selectionPalette(QApplication::palette(this)));
    // A font wider than the designed one must not cut the status caption short.
    const int statusCaptionWidth = horizontalHeader()->sectionSizeHint(LinkListModel::StatusColumn);
    if (columnWidth(LinkListModel::StatusColumn) < statusCaptionWidth) {
        setColumnWidth(LinkListModel::StatusColumn, statusCaptionWidth);
        stretchLinkColumn();
    }
}

void LinkGridView::fitNumberColumn() {
    // Rows are numbered in the list, whatever a filter leaves of them.
    const auto* proxy = qobject_cast<const QAbstractProxyModel*>(model());
    const QAbstractItemModel* list = proxy != nullptr ? proxy->sourceModel() : model();
    const int rows = list != nullptr ? list->rowCount() : 0;
    // The widest number is the row count, wherever a sort puts its row; measured as the cell
    // draws it, in the grid's present font and style, and the grid line takes a pixel of the cell.
    int needed = scaled(50);
    if (rows > 0) {
        QStyleOptionViewItem option;
        initViewItemOption(&option);
        option.features |= QStyleOptionViewItem::HasDisplay;
        option.text = QString::number(rows) + QLatin1Char('.');
        needed = std::max(needed,
                          style()->sizeFromContents(QStyle::CT_ItemViewItem, &option, QSize(), this).width() +
                              (showGrid() ? 1 : 0));
    }
    if (columnWidth(LinkListModel::NumberColumn) != needed) {
        setColumnWidth(LinkListModel::NumberColumn, needed);
        stretchLinkColumn();
    }
}

void LinkGridView::changeEvent(QEvent* event) {
    QTableView::changeEvent(event);
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange)
        fitNumberColumn();
}

} // namespace bvlc
