#include "gui/ui/stay_on_top.h"

#include <QWidget>

#include <gtest/gtest.h>

namespace bvlc {
namespace {

TEST(StayOnTop, SwitchesOnAndOffWithoutMovingOrHidingTheWindow) {
    QWidget window;
    window.setGeometry(120, 90, 400, 300);
    window.show();
    const QPoint position = window.pos();
    for (bool onTop : {true, false, true}) {
        setStayOnTop(window, onTop);
        EXPECT_EQ(isStayOnTop(window), onTop);
        EXPECT_TRUE(window.isVisible());
        EXPECT_EQ(window.pos(), position);
    }
}

TEST(StayOnTop, ModalDialogTimeMakesATopmostWindowNormalAndRestoresIt) {
    QWidget window;
    window.show();
    setStayOnTop(window, true);
    {
        TopmostSuspender suspended(window);
        EXPECT_FALSE(isStayOnTop(window));
    }
    EXPECT_TRUE(isStayOnTop(window));

    setStayOnTop(window, false);
    {
        TopmostSuspender suspended(window);
        EXPECT_FALSE(isStayOnTop(window));
    }
    EXPECT_FALSE(isStayOnTop(window)); // a normal window stays normal
}

} // namespace
} // namespace bvlc
