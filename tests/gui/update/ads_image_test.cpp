#include "gui/support/url_capture.h"
#include "gui/ui/ads_image.h"
#include "gui/update/update_test_files.h"

#include <QPointer>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <gtest/gtest.h>

#include <algorithm>

namespace bvlc {
namespace {

constexpr std::string_view Links = "https://example.com/de\r\nhttps://example.com/en";

class AdsImageTest : public ::testing::Test {
protected:
    AdsImageTest() {
        m_form.resize(800, 600);
        m_form.show();
    }
    std::unique_ptr<AdsImageClass> load(const ByteVector& file) {
        auto ads = std::make_unique<AdsImageClass>(&m_form, 400, 200);
        EXPECT_TRUE(ads->loadUpdFileFromStream(file));
        return ads;
    }
    // A picture that is resting in the form: status bar 30, client height 600.
    std::unique_ptr<AdsImageClass> shownPicture(std::string_view links = Links) {
        auto ads = load(test::updateFile(1, 0x80, {}, test::solidPng({40, 20}, Qt::red), links));
        EXPECT_TRUE(ads->setUpImage(false));
        ads->setPosOffset(0, 30);
        ads->setTopPosition(m_form.height());
        ads->setImageVisible(true);
        return ads;
    }
    QWidget m_form;
    test::UrlCapture m_browser;
};

TEST_F(AdsImageTest, PictureChoiceFallsBackToEnglish) {
    const auto red = test::solidPng({40, 20}, Qt::red);
    struct Case {
        ByteVector ger, eng;
        bool german;
        bool panel;
    };
    const Case cases[] = {{{}, red, true, true},
                          {{}, red, false, true},
                          {red, {}, true, true},
                          {red, {}, false, false},
                          {{}, {}, true, false}};
    for (const auto& c : cases) {
        auto ads = load(test::updateFile(1, 0x80, c.ger, c.eng, Links));
        EXPECT_EQ(ads->setUpImage(c.german), c.panel);
        EXPECT_EQ(ads->panel() != nullptr, c.panel);
        EXPECT_EQ(ads->animationFinished(), !c.panel);
        EXPECT_EQ(ads->webLink(), c.german ? "https://example.com/de" : "https://example.com/en");
    }
}

TEST_F(AdsImageTest, PanelStartsHiddenBelowTheViewAndFitsThePicture) {
    auto ads = load(test::updateFile(1, 0x80, test::solidPng({100, 100}, Qt::red), {}, Links));
    ASSERT_TRUE(ads->setUpImage(true));
    auto* panel = ads->panel();
    EXPECT_FALSE(panel->isVisible());
    EXPECT_EQ(panel->geometry(), QRect(8, 608, 400, 200));
    EXPECT_EQ(panel->cursor().shape(), Qt::PointingHandCursor);
    // A square picture is scaled to 200 x 200 and centred: background left and right of it.
    const QImage shown = panel->grab().toImage();
    EXPECT_EQ(shown.pixelColor(200, 100), QColor(Qt::red));
    EXPECT_EQ(shown.pixelColor(50, 100), panel->palette().color(QPalette::Button));
    EXPECT_EQ(shown.pixelColor(350, 100), panel->palette().color(QPalette::Button));
}

TEST_F(AdsImageTest, BytesThatAreNoPictureShowOnlyTheBackground) {
    auto ads = load(test::updateFile(1, 0x80, {}, test::textBytes("no picture here"), Links));
    ASSERT_TRUE(ads->setUpImage(false));
    EXPECT_FALSE(ads->panel()->hasPicture());
    const QImage shown = ads->panel()->grab().toImage();
    EXPECT_EQ(shown.pixelColor(200, 100), ads->panel()->palette().color(QPalette::Button));
}

TEST_F(AdsImageTest, SlidesToRestAboveTheStatusBarAndIsRemoved) {
    auto ads = shownPicture();
    ads->startAnimation();
    EXPECT_TRUE(ads->animationRunning());
    QPointer<QWidget> panel = ads->panel();
    int restingTicks = 0;
    for (int tick = 0; tick < 1000 && !ads->animationFinished(); ++tick) {
        ads->onSlideTick();
        restingTicks += panel && panel->y() == 362 ? 1 : 0;
    }
    EXPECT_EQ(restingTicks, 101); // arriving, then 100 ticks of rest
    EXPECT_TRUE(ads->animationFinished());
    EXPECT_FALSE(ads->animationRunning());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(panel.isNull());
}

TEST_F(AdsImageTest, ClickRegions) {
    struct Case {
        QPoint at;
        std::string_view links;
        bool opens;
        bool removes;
    };
    const Case cases[] = {
        {{380, 5}, Links, true, true},   // just left of the corner square
        {{381, 5}, Links, false, true},  // inside the corner square
        {{399, 19}, Links, false, true}, // its lower right pixel
        {{200, 100}, Links, true, true},
        {{200, 100}, "https://only.example/", false, false}, // one line: no link, keeps sliding
        {{390, 5}, "https://only.example/", false, true},
        {{200, 100}, "\r\njavascript:alert(1)", false, true}, // not a web link: never opened
    };
    for (const auto& c : cases) {
        m_browser.opened.clear();
        auto ads = shownPicture(c.links);
        ads->startAnimation();
        QTest::mouseClick(ads->panel(), Qt::LeftButton, {}, c.at);
        ASSERT_EQ(m_browser.opened.size(), c.opens ? 1 : 0) << c.at.x() << "," << c.at.y();
        if (c.opens) {
            EXPECT_EQ(m_browser.opened[0], QUrl("https://example.com/en"));
        }
        EXPECT_EQ(ads->animationFinished(), c.removes) << c.at.x() << "," << c.at.y();
        EXPECT_EQ(ads->animationRunning(), !c.removes) << c.at.x() << "," << c.at.y();
    }
}

TEST_F(AdsImageTest, NoTickReachesAGoneObject) {
    auto ads = shownPicture();
    QPointer<QWidget> panel = ads->panel();
    ads->startAnimation();
    EXPECT_TRUE(QTest::qWaitFor([&] { return panel->y() < 600; })) << "the timer moves the picture";
    ads.reset();
    // A timer left running in the window would tick into freed memory.
    const QList<QTimer*> timers = m_form.findChildren<QTimer*>();
    EXPECT_TRUE(
        std::none_of(timers.begin(), timers.end(), [](const QTimer* timer) { return timer->isActive(); }));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(panel.isNull());
}

} // namespace
} // namespace bvlc
