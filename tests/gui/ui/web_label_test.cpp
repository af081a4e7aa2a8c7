#include "gui/ui/web_label.h"

#include "gui/support/url_capture.h"

#include <QApplication>
#include <QEnterEvent>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace bvlc {
namespace {

void click(WebLabel& label) {
    label.resize(200, 30);
    QTest::mouseClick(&label, Qt::LeftButton, {}, QPoint(5, 5));
}

TEST(WebLabel, ClickRunsTheHandlerThenOpensTheWebAddress) {
    test::UrlCapture capture;
    WebLabel label(QStringLiteral("curl"), QStringLiteral("https://github.com/curl/curl"));
    bool openedBeforeHandler = true;
    QObject::connect(&label, &WebLabel::clicked, [&] { openedBeforeHandler = !capture.opened.isEmpty(); });
    click(label);
    EXPECT_FALSE(openedBeforeHandler);
    ASSERT_EQ(capture.opened.size(), 1);
    EXPECT_EQ(capture.opened.front(), QUrl(QStringLiteral("https://github.com/curl/curl")));
    EXPECT_EQ(label.cursor().shape(), Qt::PointingHandCursor);
}

TEST(WebLabel, EmptyOrNonWebAddressRunsTheHandlerAndOpensNothing) {
    test::UrlCapture capture;
    for (const QString& url :
         {QString(), QStringLiteral("file:///etc/passwd"), QStringLiteral("javascript:alert(1)"),
          QStringLiteral("not a url"), QStringLiteral("https://")}) {
        WebLabel label(QStringLiteral("x"), url);
        QSignalSpy clicks(&label, &WebLabel::clicked);
        click(label);
        EXPECT_EQ(clicks.size(), 1) << url.toStdString();
    }
    EXPECT_TRUE(capture.opened.isEmpty());
}

TEST(WebLabel, OnlyTheLeftButtonClicks) {
    test::UrlCapture capture;
    WebLabel label(QStringLiteral("x"), QStringLiteral("http://127.0.0.1/"));
    label.resize(200, 30);
    QTest::mouseClick(&label, Qt::RightButton, {}, QPoint(5, 5));
    EXPECT_TRUE(capture.opened.isEmpty());
}

TEST(WebLabel, HoverFontWhileTheMouseIsAboveOnlyWhenEnabled) {
    WebLabel label(QStringLiteral("x"), QString());
    QFont normal = label.font();
    normal.setPixelSize(12);
    label.setNormalFont(normal);
    QFont hover = normal;
    hover.setBold(true);
    label.setHoverFont(hover);

    QEnterEvent enter(QPointF(1, 1), QPointF(1, 1), QPointF(1, 1));
    QApplication::sendEvent(&label, &enter);
    EXPECT_TRUE(label.mouseAbove());
    EXPECT_TRUE(label.font().bold());
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(&label, &leave);
    EXPECT_FALSE(label.mouseAbove());
    EXPECT_FALSE(label.font().bold());
    EXPECT_EQ(label.font().pixelSize(), 12);

    label.setEnabled(false);
    QApplication::sendEvent(&label, &enter);
    EXPECT_FALSE(label.mouseAbove());
    EXPECT_FALSE(label.font().bold());
}

TEST(WebLabel, AFontFromOutsideBecomesTheNormalFontAndSizesTheHoverFont) {
    WebLabel label(QStringLiteral("x"), QString());
    QFont bigger = label.font();
    bigger.setPixelSize(30);
    label.setFont(bigger);
    EXPECT_EQ(label.normalFont().pixelSize(), 30);
    EXPECT_EQ(label.hoverFont().pixelSize(), 30);
    EXPECT_TRUE(label.hoverFont().bold());
}

} // namespace
} // namespace bvlc
