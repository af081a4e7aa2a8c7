#pragma once

#include "gui/ui/ads_image.h"
#include "gui/ui/update_check_settings.h"

#include <QObject>
#include <QString>
#include <QTimer>

#include <memory>
#include <thread>

namespace bvlc {

// The daily update check of the main window: downloads the update-info file in the background,
// decides on the main thread whether to announce a new version and whether to show the picture,
// then slides the picture in and opens the update dialog once it has gone.
class TUpdateNotifier : public QObject {
    Q_OBJECT
public:
    TUpdateNotifier(QWidget* form, TUpdateCheckSettings settings);
    ~TUpdateNotifier() override;

    // Starts the background download; the rest follows on the main thread when it is done.
    void DownloadUpdateInfo();
    // Ends a download under way at once; its result is dropped.
    void StopDownload() { FDownloadThread.request_stop(); }
    // Places a prepared picture below the visible area (the window's first show).
    void PlacePicture();

    TAdsImageClass* AdsImage() const { return FAdsImage.get(); }
    // The version the update info offers; 0 before it was read or when it was unreadable.
    std::uint32_t NewVersionId() const { return FNewVersionID; }
    // A newer version waits to be announced, once the picture has gone.
    bool AnnouncementPending() const { return FShowUpdateTimer.isActive(); }
    // The picture's delay after the update info was evaluated is still running.
    bool PictureDelayRunning() const { return FImageDelayTimer.isActive(); }
    // One tick of the announcement's timer, as the timer runs it: the dialog, unless the picture
    // is still there.
    void onShowUpdateElapsed();

signals:
    // The downloaded or local file was read and evaluated (tests wait for this).
    void updateInfoEvaluated();

private:
    void LoadUpdateInfo(const TUpdateInfoSource& source);
    void EvaluateUpdateInfo();
    void onImageDelayElapsed();

    QWidget* FWindow;
    TUpdateCheckSettings FSettings;
    std::unique_ptr<TAdsImageClass> FAdsImage;
    std::uint32_t FNewVersionID = 0;
    QString FNewVersionText;
    QString FNewVersionLink;
    QTimer FImageDelayTimer;
    QTimer FShowUpdateTimer;
    std::jthread FDownloadThread;
};

} // namespace bvlc
