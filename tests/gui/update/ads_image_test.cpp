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

constexpr std::string_view kLinks = "https://example.com/de\r\nhttps://example.com/en";

class AdsImageTest : public ::testing::Test {
protected:
    AdsImageTest() {
        form.resize(800, 600);
        form.show();
    }
    std::unique_ptr<TAdsImageClass> Load(const ByteVector& file) {
        auto ads = std::make_unique<TAdsImageClass>(&form, 400, 200);
        EXPECT_TRUE(ads->LoadUpdFileFromStream(file));
        return ads;
    }
    // A picture that is resting in the form: status bar 30, client height 600.
    std::unique_ptr<TAdsImageClass> ShownPicture(std::string_view links = kLinks) {
        auto ads = Load(test::UpdateFile(1, 0x80, {}, test::SolidPng({40, 20}, Qt::red), links));
        EXPECT_TRUE(ads->SetUpImage(false));
        ads->SetPosOffset(0, 30);
        ads->SetTopPosition(form.height());
        ads->SetImageVisible(true);
        return ads;
    }
    QWidget form;
    test::UrlCapture browser;
};

TEST_F(AdsImageTest, PictureChoiceFallsBackToEnglish) {
    const auto red = test::SolidPng({40, 20}, Qt::red);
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
        auto ads = Load(test::UpdateFile(1, 0x80, c.ger, c.eng, kLinks));
        EXPECT_EQ(ads->SetUpImage(c.german), c.panel);
        EXPECT_EQ(ads->Panel() != nullptr, c.panel);
        EXPECT_EQ(ads->AnimationFinished(), !c.panel);
        EXPECT_EQ(ads->WebLink(), c.german ? "https://example.com/de" : "https://example.com/en");
    }
}

TEST_F(AdsImageTest, PanelStartsHiddenBelowTheViewAndFitsThePicture) {
    auto ads = Load(test::UpdateFile(1, 0x80, test::SolidPng({100, 100}, Qt::red), {}, kLinks));
    ASSERT_TRUE(ads->SetUpImage(true));
    auto* panel = ads->Panel();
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
    auto ads = Load(test::UpdateFile(1, 0x80, {}, test::TextBytes("no picture here"), kLinks));
    ASSERT_TRUE(ads->SetUpImage(false));
    EXPECT_FALSE(ads->Panel()->HasPicture());
    const QImage shown = ads->Panel()->grab().toImage();
    EXPECT_EQ(shown.pixelColor(200, 100), ads->Panel()->palette().color(QPalette::Button));
}

TEST_F(AdsImageTest, SlidesToRestAboveTheStatusBarAndIsRemoved) {
    auto ads = ShownPicture();
    ads->StartAnimation();
    EXPECT_TRUE(ads->AnimationRunning());
    QPointer<QWidget> panel = ads->Panel();
    int restingTicks = 0;
    for (int tick = 0; tick < 1000 && !ads->AnimationFinished(); ++tick) {
        ads->onSlideTick();
        restingTicks += panel && panel->y() == 362 ? 1 : 0;
    }
    EXPECT_EQ(restingTicks, 101); // arriving, then 100 ticks of rest
    EXPECT_TRUE(ads->AnimationFinished());
    EXPECT_FALSE(ads->AnimationRunning());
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
        {{380, 5}, kLinks, true, true},   // just left of the corner square
        {{381, 5}, kLinks, false, true},  // inside the corner square
        {{399, 19}, kLinks, false, true}, // its lower right pixel
        {{200, 100}, kLinks, true, true},
        {{200, 100}, "https://only.example/", false, false}, // one line: no link, keeps sliding
        {{390, 5}, "https://only.example/", false, true},
        {{200, 100}, "\r\njavascript:alert(1)", false, true}, // not a web link: never opened
    };
    for (const auto& c : cases) {
        browser.opened.clear();
        auto ads = ShownPicture(c.links);
        ads->StartAnimation();
        QTest::mouseClick(ads->Panel(), Qt::LeftButton, {}, c.at);
        ASSERT_EQ(browser.opened.size(), c.opens ? 1 : 0) << c.at.x() << "," << c.at.y();
        if (c.opens) {
            EXPECT_EQ(browser.opened[0], QUrl("https://example.com/en"));
        }
        EXPECT_EQ(ads->AnimationFinished(), c.removes) << c.at.x() << "," << c.at.y();
        EXPECT_EQ(ads->AnimationRunning(), !c.removes) << c.at.x() << "," << c.at.y();
    }
}

TEST_F(AdsImageTest, NoTickReachesAGoneObject) {
    auto ads = ShownPicture();
    QPointer<QWidget> panel = ads->Panel();
    ads->StartAnimation();
    EXPECT_TRUE(QTest::qWaitFor([&] { return panel->y() < 600; })) << "the timer moves the picture";
    ads.reset();
    // A timer left running in the window would tick into freed memory.
    const QList<QTimer*> timers = form.findChildren<QTimer*>();
    EXPECT_TRUE(
        std::none_of(timers.begin(), timers.end(), [](const QTimer* timer) { return timer->isActive(); }));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(panel.isNull());
}

} // namespace
} // namespace bvlc
