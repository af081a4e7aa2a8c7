#include "gui/ui/corner_obj.h"

#include "gui/ui/corner_mark.h"

#include <QWidget>

#include <gtest/gtest.h>

namespace bvlc {
namespace {

CornerMarks MarksIn(QWidget& zone) {
    return {new TCornerMark(CornerSide::LeftTop, &zone), new TCornerMark(CornerSide::RightTop, &zone),
            new TCornerMark(CornerSide::RightBottom, &zone), new TCornerMark(CornerSide::LeftBottom, &zone)};
}

struct CornerFixture {
    QWidget zone;
    CornerMarks marks = MarksIn(zone);
    TCornerObj corners{marks};

    CornerFixture() {
        for (TCornerMark* mark : {marks.topLeft, marks.topRight, marks.bottomRight, marks.bottomLeft})
            mark->resize(60, 60);
        zone.resize(821, 444);
        corners.SetColor(Qt::gray);
        corners.SetOpacity(180);
        corners.SetVisible(true);
        corners.SetPosition({410, 222});
        corners.SetMaxX(821);
        corners.SetMaxY(444);
        corners.SetSize({821, 474});
        zone.show();
    }
};

TEST(CornerObj, MarksStartAtTheZoneCornersAndGlideToTheResting400By300Box) {
    CornerFixture f;
    EXPECT_EQ(f.marks.topLeft->pos(), QPoint(0, 0));
    EXPECT_EQ(f.marks.bottomRight->geometry().bottomRight(), QPoint(819, 443));

    int ticks = 1;
    while (f.corners.Shrink())
        ++ticks;
    EXPECT_EQ(ticks, 42);
    const QRect framed = f.marks.topLeft->geometry().united(f.marks.bottomRight->geometry());
    EXPECT_EQ(framed.size(), QSize(400, 300));
    EXPECT_EQ(framed.center(), QRect(QPoint(210, 72), QSize(400, 300)).center());
    EXPECT_EQ(f.marks.topRight->pos().y(), f.marks.topLeft->pos().y());
    EXPECT_EQ(f.marks.bottomLeft->pos().x(), f.marks.topLeft->pos().x());
}

TEST(CornerObj, EveryPropertyWriteLaysOutAtOnce) {
    CornerFixture f;
    f.corners.SetSize({400, 300});
    f.corners.SetPosition({500, 300});
    EXPECT_EQ(f.marks.topLeft->pos(), QPoint(300, 150));
    f.corners.SetMaxX(600);
    EXPECT_EQ(f.marks.topRight->pos().x(), 540); // held inside the new right limit
    f.corners.SetColor(Qt::red);
    f.corners.SetOpacity(90);
    f.corners.SetVisible(false);
    for (TCornerMark* mark : {f.marks.topLeft, f.marks.topRight, f.marks.bottomRight, f.marks.bottomLeft}) {
        EXPECT_EQ(mark->Color(), QColor(Qt::red));
        EXPECT_EQ(mark->Opacity(), 90);
        EXPECT_FALSE(mark->isVisible());
    }
}

} // namespace
} // namespace bvlc
