#include "gui/ui/title_room.h"

#include <QFontMetrics>
#include <QGridLayout>
#include <QSpacerItem>

namespace bvlc {

namespace {

// The title bar's icon and buttons, and some slack for a window manager's bolder title font.
constexpr int TitleBarButtonsEm = 8;
constexpr double TitleFontSlack = 1.25;

} // namespace

int titleRoomWidth(const QMessageBox& box) {
    const QFontMetrics metrics(box.font());
    return static_cast<int>(metrics.horizontalAdvance(box.windowTitle()) * TitleFontSlack) +
           TitleBarButtonsEm * metrics.averageCharWidth() * 2;
}

void leaveRoomForTitle(QMessageBox& box) {
    auto* layout = qobject_cast<QGridLayout*>(box.layout());
    if (layout == nullptr)
        return;
    layout->addItem(new QSpacerItem(titleRoomWidth(box), 0, QSizePolicy::Minimum, QSizePolicy::Expanding),
                    layout->rowCount(), 0, 1, layout->columnCount());
}

} // namespace bvlc
