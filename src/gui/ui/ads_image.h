#pragma once

#include "core/update/ads_image_data.h"
#include "core/update/ads_slide_motion.h"
#include "gui/ui/ads_picture_panel.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>

namespace bvlc {

// The update-info object of the main window: the file's content (TAdsImageData) and the
// promotional picture that slides up from the bottom edge of `aForm`.
class TAdsImageClass : public QObject, public TAdsImageData {
    Q_OBJECT
public:
    TAdsImageClass(QWidget* aForm, int aWidth, int aHeight);
    ~TAdsImageClass() override;

    // Chooses link and picture (German falls back to English) and creates the hidden panel.
    bool SetUpImage(bool aGerman);
    void SetPosOffset(int x, int y);
    void SetTopPosition(int NewPos);
    void SetImageVisible(bool Visible);
    void StartAnimation();
    // True when no panel exists: never created, or already removed.
    bool AnimationFinished() const { return FAdsImage.isNull(); }

    // For the window and tests.
    TAdsPicturePanel* Panel() const { return FAdsImage.data(); }
    const QString& WebLink() const { return FWebLink; }
    bool AnimationRunning() const { return AdStartTimer.isActive(); }
    // The panel's reaction to a click at `position` (panel coordinates).
    void AdsImageClick(QPoint position);
    // One slide step, as the timer runs it.
    void onSlideTick();

private:
    void CreatePicturePanel(std::span<const std::uint8_t> pictureBytes);
    void RemovePanel();

    QWidget* FWindow;
    int FWidth;
    int FHeight;
    int FPosOffsetX = 0;
    int FPosOffsetY = 0;
    QString FWebLink;
    QPointer<TAdsPicturePanel> FAdsImage; // child of FWindow while it exists
    // A member, so that no tick can outlive the object.
    QTimer AdStartTimer;
    TAdsSlideMotion FMotion;
};

} // namespace bvlc
