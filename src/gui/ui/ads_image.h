#pragma once

#include "core/update/ads_image_data.h"
#include "core/update/ads_slide_motion.h"
#include "gui/ui/ads_picture_panel.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>

namespace bvlc {

// The update-info object of the main window: the file's content (AdsImageData) and the
// promotional picture that slides up from the bottom edge of `aForm`.
class AdsImageClass : public QObject, public AdsImageData {
    Q_OBJECT
public:
    AdsImageClass(QWidget* aForm, int aWidth, int aHeight);
    ~AdsImageClass() override;

    // Chooses link and picture (German falls back to English) and creates the hidden panel.
    bool setUpImage(bool aGerman);
    void setPosOffset(int x, int y);
    void setTopPosition(int newPos);
    void setImageVisible(bool visible);
    void startAnimation();
    // True when no panel exists: never created, or already removed.
    bool animationFinished() const { return m_adsImage.isNull(); }

    // For the window and tests.
    AdsPicturePanel* panel() const { return m_adsImage.data(); }
    const QString& webLink() const { return m_webLink; }
    bool animationRunning() const { return m_adStartTimer.isActive(); }
    // The panel's reaction to a click at `position` (panel coordinates).
    void adsImageClick(QPoint position);
    // One slide step, as the timer runs it.
    void onSlideTick();

private:
    void createPicturePanel(std::span<const std::uint8_t> pictureBytes);
    void removePanel();

    QWidget* m_window;
    int m_width;
    int m_height;
    int m_posOffsetX = 0;
    int m_posOffsetY = 0;
    QString m_webLink;
    QPointer<AdsPicturePanel> m_adsImage; // child of window_ while it exists
    // A member, so that no tick can outlive the object.
    QTimer m_adStartTimer;
    AdsSlideMotion m_motion;
};

} // namespace bvlc
