#pragma once

#include <QStringList>

#include <memory>

class QMimeData;

namespace bvlc {

// Rows dragged out of the grid: their links as text, for any program that takes text, and once
// more in a format of the program's own that names this process, so that only this window's
// lists take them as rows (a link is one row in a list, so its text names the row).
std::unique_ptr<QMimeData> makeRowDrag(const QStringList& links);
// The links of rows dragged out of this process's grid; empty for any other drag.
QStringList draggedRows(const QMimeData& mime);

} // namespace bvlc
