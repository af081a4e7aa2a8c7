#include "gui/app/list/list_panel.h"

#include "gui/app/list/list_chooser.h"

#include <QListWidget>
#include <QSignalBlocker>

namespace bvlc {

ListPanel::ListPanel(QWidget* parent) : QDockWidget(parent), m_chooser(new ListChooser(this)) {
    setObjectName(QStringLiteral("listPanel"));
    setFeatures(QDockWidget::DockWidgetMovable);
    m_chooser->setObjectName(QStringLiteral("listChooser"));
    m_chooser->setContextMenuPolicy(Qt::CustomContextMenu);
    m_chooser->setSelectionMode(QAbstractItemView::SingleSelection);
    m_chooser->setWordWrap(false);
    setWidget(m_chooser);
    connect(m_chooser, &QListWidget::currentRowChanged, this, [this](int row) {
        if (!m_filling && row >= 0)
            emit listChosen(row);
    });
    connect(m_chooser, &QWidget::customContextMenuRequested, this, [this](const QPoint& position) {
        emit menuRequested(m_chooser->viewport()->mapToGlobal(position));
    });
    connect(m_chooser, &ListChooser::rowsDropped, this, &ListPanel::rowsDropped);
}

void ListPanel::showLists(const std::vector<Entry>& lists, int current) {
    m_filling = true;
    const QSignalBlocker quiet(m_chooser);
    while (m_chooser->count() > static_cast<int>(lists.size()))
        delete m_chooser->takeItem(m_chooser->count() - 1);
    for (std::size_t i = 0; i < lists.size(); ++i) {
        const auto row = static_cast<int>(i);
        if (row >= m_chooser->count())
            m_chooser->addItem(QString());
        QListWidgetItem* item = m_chooser->item(row);
        item->setText(lists[i].name + QLatin1Char('\n') + lists[i].summary);
        item->setData(Qt::UserRole, lists[i].name);
        item->setToolTip(lists[i].summary);
    }
    m_chooser->setCurrentRow(current);
    m_filling = false;
}

QListWidget& ListPanel::chooser() const {
    return *m_chooser;
}

int ListPanel::currentList() const {
    return m_chooser->currentRow();
}

} // namespace bvlc
