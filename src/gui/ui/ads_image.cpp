/*
 * Shows a clickable picture in a window and moves it by timer until its motion ends or a click
 * removes it. setUpImage creates the hidden panel, setImageVisible shows it and startAnimation
 * starts the ticks; without a panel the last two do nothing. The last tick and a closing click
 * both stop the timer and remove the panel.
 */
#include "gui/ui/ads_image.h"

#include "gui/ui/url_opener.h"

namespace bvlc {

AdsImageClass::AdsImageClass(QWidget* aForm, int aWidth, int aHeight)
    : m_window(aForm), m_width(aWidth), m_height(aHeight) {
    m_adStartTimer.setObjectName("AdStartTimer");
    m_adStartTimer.setInterval(AdsSlideIntervalMs);
    connect(&m_adStartTimer, &QTimer::timeout, this, &AdsImageClass::onSlideTick);
}

AdsImageClass::~AdsImageClass() {
    m_adStartTimer.stop();
    removePanel();
}

bool AdsImageClass::setUpImage(bool aGerman) {
    m_webLink = QString::fromStdString(pictureLinkFor(aGerman));
    const auto& picture = pictureFor(aGerman);
    // Without picture bytes this returns before the panel is touched, though the link has already
    // been set.
    if (picture.empty()) {
        return false;
    }
    createPicturePanel(picture);
    return true;
}

void AdsImageClass::createPicturePanel(std::span<const std::uint8_t> pictureBytes) {
    // Removing the old panel first keeps at most one in use.
    removePanel();
    auto* panel = new AdsPicturePanel(m_window, QSize(m_width, m_height), pictureBytes);
    // The top is counted from the window's bottom edge, where the slide begins.
    panel->move(AdsLeft, m_window->height() + AdsMargin);
    panel->hide();
    connect(panel, &AdsPicturePanel::clicked, this, &AdsImageClass::adsImageClick);
    m_adsImage = panel;
}

void AdsImageClass::setPosOffset(int x, int y) {
    m_posOffsetX = x;
    m_posOffsetY = y;
}

void AdsImageClass::setTopPosition(int newPos) {
    if (m_adsImage) {
        m_adsImage->move(m_adsImage->x(), newPos);
    }
}

void AdsImageClass::setImageVisible(bool visible) {
    if (m_adsImage) {
        m_adsImage->setVisible(visible);
        m_adsImage->raise();
    }
}

void AdsImageClass::startAnimation() {
    if (m_adsImage) {
        m_adStartTimer.start();
    }
}

void AdsImageClass::onSlideTick() {
    // The window owns the panel and may delete it between ticks; the QPointer is then null and the
    // timer stops itself.
    if (!m_adsImage) {
        m_adStartTimer.stop();
        return;
    }
    // The window's height is read again on each tick, so the motion works with its current size.
    const auto step = m_motion.tick(m_adsImage->y(), m_window->height(), m_adsImage->height(), m_posOffsetY);
    m_adsImage->move(m_adsImage->x(), step.top);
    if (step.finished) {
        m_adStartTimer.stop();
        removePanel();
    }
}

void AdsImageClass::adsImageClick(QPoint position) {
    if (!m_adsImage) {
        return;
    }
    // The close corner skips the link and only removes the panel; a click elsewhere opens the link
    // and then removes it too.
    if (!isAdsCloseCorner(position.x(), position.y(), m_adsImage->width())) {
        if (m_webLink.isEmpty()) {
            return; // no link: the picture keeps sliding
        }
        openWebUrl(m_webLink);
    }
    m_adStartTimer.stop();
    removePanel();
}

void AdsImageClass::removePanel() {
    // The panel may be inside its own click handler: let Qt delete it once the event is done.
    if (m_adsImage) {
        m_adsImage->hide();
        m_adsImage->deleteLater();
        // Cleared at once, so animationFinished is true even while the deletion is still waiting.
        m_adsImage.clear();
    }
}

} // namespace bvlc
