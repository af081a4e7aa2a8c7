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
        SetStayOnTop(window, onTop);
        EXPECT_EQ(IsStayOnTop(window), onTop);
        EXPECT_TRUE(window.isVisible());
        EXPECT_EQ(window.pos(), position);
    }
}

TEST(StayOnTop, ModalDialogTimeMakesATopmostWindowNormalAndRestoresIt) {
    QWidget window;
    window.show();
    SetStayOnTop(window, true);
    {
        TopmostSuspender suspended(window);
        EXPECT_FALSE(IsStayOnTop(window));
    }
    EXPECT_TRUE(IsStayOnTop(window));

    SetStayOnTop(window, false);
    {
        TopmostSuspender suspended(window);
        EXPECT_FALSE(IsStayOnTop(window));
    }
    EXPECT_FALSE(IsStayOnTop(window)); // a normal window stays normal
}

} // namespace
} // namespace bvlc
