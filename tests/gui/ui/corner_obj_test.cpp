/*
 * Lays out four corner marks around a box inside a zone and checks their pixel positions, at the
 * start, while shrinking and after single property changes. CornerFixture sets up the state both
 * tests begin with.
 */
#include "gui/ui/corner_obj.h"

#include "gui/ui/corner_mark.h"

#include <QWidget>

#include <gtest/gtest.h>

namespace bvlc {
namespace {

// The marks are children of the zone, which deletes them.
CornerMarks MarksIn(QWidget& zone) {
    return {new CornerMark(CornerSide::LeftTop, &zone), new CornerMark(CornerSide::RightTop, &zone),
            new CornerMark(CornerSide::RightBottom, &zone), new CornerMark(CornerSide::LeftBottom, &zone)};
}

// The member order matters: the marks need the zone, and the corners need the marks.
struct CornerFixture {
    QWidget zone;
    CornerMarks marks = MarksIn(zone);
    CornerObj corners{marks};

    CornerFixture() {
        for (CornerMark* mark : {marks.topLeft, marks.topRight, marks.bottomRight, marks.bottomLeft})
            mark->resize(60, 60);
        zone.resize(821, 444);
        corners.setColor(Qt::gray);
        corners.setOpacity(180);
        corners.setVisible(true);
        corners.setPosition({410, 222});
        corners.setMaxX(821);
        corners.setMaxY(444);
        corners.setSize({821, 474});
        zone.show();
    }
};

TEST(CornerObj, MarksStartAtTheZoneCornersAndGlideToTheResting400By300Box) {
    CornerFixture f;
    EXPECT_EQ(f.marks.topLeft->pos(), QPoint(0, 0));
    // A QRect's last pixel is position + size - 1, so a 60 pixel mark at (760, 384) ends at (819,
    // 443).
    EXPECT_EQ(f.marks.bottomRight->geometry().bottomRight(), QPoint(819, 443));

    // Starts at 1 to count the last call too, the one that returns false: 41 steps go on and the
    // 42nd ends the glide.
    int ticks = 1;
    while (f.corners.shrink())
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
    f.corners.setSize({400, 300});
    f.corners.setPosition({500, 300});
    // Half the size is taken off the centre: 500 - 200 = 300 and 300 - 150 = 150.
    EXPECT_EQ(f.marks.topLeft->pos(), QPoint(300, 150));
    f.corners.setMaxX(600);
    // The box would reach 500 + 200 = 700, so the limit counts: 600 - 60 = 540.
    EXPECT_EQ(f.marks.topRight->pos().x(), 540); // held inside the new right limit
    f.corners.setColor(Qt::red);
    f.corners.setOpacity(90);
    f.corners.setVisible(false);
    for (CornerMark* mark : {f.marks.topLeft, f.marks.topRight, f.marks.bottomRight, f.marks.bottomLeft}) {
        EXPECT_EQ(mark->color(), QColor(Qt::red));
        EXPECT_EQ(mark->opacity(), 90);
        EXPECT_FALSE(mark->isVisible());
    }
}

} // namespace
} // namespace bvlc
