#include "gui/ui/ads_image.h"

#include "gui/ui/url_opener.h"

namespace bvlc {

TAdsImageClass::TAdsImageClass(QWidget* aForm, int aWidth, int aHeight)
    : FWindow(aForm), FWidth(aWidth), FHeight(aHeight) {
    AdStartTimer.setObjectName("AdStartTimer");
    AdStartTimer.setInterval(kAdsSlideIntervalMs);
    connect(&AdStartTimer, &QTimer::timeout, this, &TAdsImageClass::onSlideTick);
}

TAdsImageClass::~TAdsImageClass() {
    AdStartTimer.stop();
    RemovePanel();
}

bool TAdsImageClass::SetUpImage(bool aGerman) {
    FWebLink = QString::fromStdString(PictureLinkFor(aGerman));
    const auto& picture = PictureFor(aGerman);
    if (picture.empty()) {
        return false;
    }
    CreatePicturePanel(picture);
    return true;
}

void TAdsImageClass::CreatePicturePanel(std::span<const std::uint8_t> pictureBytes) {
    RemovePanel();
    auto* panel = new TAdsPicturePanel(FWindow, QSize(FWidth, FHeight), pictureBytes);
    panel->move(kAdsLeft, FWindow->height() + kAdsMargin);
    panel->hide();
    connect(panel, &TAdsPicturePanel::clicked, this, &TAdsImageClass::AdsImageClick);
    FAdsImage = panel;
}

void TAdsImageClass::SetPosOffset(int x, int y) {
    FPosOffsetX = x;
    FPosOffsetY = y;
}

void TAdsImageClass::SetTopPosition(int NewPos) {
    if (FAdsImage) {
        FAdsImage->move(FAdsImage->x(), NewPos);
    }
}

void TAdsImageClass::SetImageVisible(bool Visible) {
    if (FAdsImage) {
        FAdsImage->setVisible(Visible);
        FAdsImage->raise();
    }
}

void TAdsImageClass::StartAnimation() {
    if (FAdsImage) {
        AdStartTimer.start();
    }
}

void TAdsImageClass::onSlideTick() {
    if (!FAdsImage) {
        AdStartTimer.stop();
        return;
    }
    const auto step = FMotion.Tick(FAdsImage->y(), FWindow->height(), FAdsImage->height(), FPosOffsetY);
    FAdsImage->move(FAdsImage->x(), step.top);
    if (step.finished) {
        AdStartTimer.stop();
        RemovePanel();
    }
}

void TAdsImageClass::AdsImageClick(QPoint position) {
    if (!FAdsImage) {
        return;
    }
    if (!IsAdsCloseCorner(position.x(), position.y(), FAdsImage->width())) {
        if (FWebLink.isEmpty()) {
            return; // no link: the picture keeps sliding
        }
        OpenWebUrl(FWebLink);
    }
    AdStartTimer.stop();
    RemovePanel();
}

void TAdsImageClass::RemovePanel() {
    // The panel may be inside its own click handler: let Qt delete it once the event is done.
    if (FAdsImage) {
        FAdsImage->hide();
        FAdsImage->deleteLater();
        FAdsImage.clear();
    }
}

} // namespace bvlc
