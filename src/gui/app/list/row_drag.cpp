#include "gui/app/list/row_drag.h"

#include <QCoreApplication>
#include <QMimeData>

namespace bvlc {

namespace {

const QString RowDragFormat = QStringLiteral("application/x-bvlc-rows");

QByteArray processTag() {
    return QByteArray::number(QCoreApplication::applicationPid());
}

} // namespace

std::unique_ptr<QMimeData> makeRowDrag(const QStringList& links) {
    auto mime = std::make_unique<QMimeData>();
    mime->setText(links.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n"));
    mime->setData(RowDragFormat, processTag() + '\n' + links.join(QLatin1Char('\n')).toUtf8());
    return mime;
}

QStringList draggedRows(const QMimeData& mime) {
    const QByteArray data = mime.data(RowDragFormat);
    const qsizetype end = data.indexOf('\n');
    if (end < 0 || data.first(end) != processTag())
        return {};
    return QString::fromUtf8(data.sliced(end + 1)).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

} // namespace bvlc
