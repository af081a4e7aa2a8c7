#include "gui/ui/corner_obj.h"

#include "gui/ui/corner_mark.h"

#include <QWidget>

#include <gtest/gtest.h>

namespace bvlc {
namespace {

struct CornerFixture {
    QWidget zone;
    TCornerObj corners;

    CornerFixture() {
        corners.TopLeft = new TCornerMark(CornerSide::LeftTop, &zone);
        corners.TopRight = new TCornerMark(CornerSide::RightTop, &zone);
        corners.BottomRight = new TCornerMark(CornerSide::RightBottom, &zone);
        corners.BottomLeft = new TCornerMark(CornerSide::LeftBottom, &zone);
        for (TCornerMark* mark : {corners.TopLeft, corners.TopRight, corners.BottomRight, corners.BottomLeft})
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
    EXPECT_EQ(f.corners.TopLeft->pos(), QPoint(0, 0));
    EXPECT_EQ(f.corners.BottomRight->geometry().bottomRight(), QPoint(819, 443));

    int ticks = 1;
    while (f.corners.Shrink())
        ++ticks;
    EXPECT_EQ(ticks, 42);
    const QRect framed = f.corners.TopLeft->geometry().united(f.corners.BottomRight->geometry());
    EXPECT_EQ(framed.size(), QSize(400, 300));
    EXPECT_EQ(framed.center(), QRect(QPoint(210, 72), QSize(400, 300)).center());
    EXPECT_EQ(f.corners.TopRight->pos().y(), f.corners.TopLeft->pos().y());
    EXPECT_EQ(f.corners.BottomLeft->pos().x(), f.corners.TopLeft->pos().x());
}

TEST(CornerObj, EveryPropertyWriteLaysOutAtOnce) {
    CornerFixture f;
    f.corners.SetSize({400, 300});
    f.corners.SetPosition({500, 300});
    EXPECT_EQ(f.corners.TopLeft->pos(), QPoint(300, 150));
    f.corners.SetMaxX(600);
    EXPECT_EQ(f.corners.TopRight->pos().x(), 540); // held inside the new right limit
    f.corners.SetColor(Qt::red);
    f.corners.SetOpacity(90);
    f.corners.SetVisible(false);
    for (TCornerMark* mark :
         {f.corners.TopLeft, f.corners.TopRight, f.corners.BottomRight, f.corners.BottomLeft}) {
        EXPECT_EQ(mark->Color(), QColor(Qt::red));
        EXPECT_EQ(mark->Opacity(), 90);
        EXPECT_FALSE(mark->isVisible());
    }
}

} // namespace
} // namespace bvlc
