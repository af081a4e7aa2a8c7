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

    std::uint32_t NewVersionID = 0;
    QString NewVersionText;
    QString NewVersionLink;
    QTimer ImageDelayTimer;
    QTimer ShowUpdateTimer;

signals:
    // The downloaded or local file was read and evaluated (tests wait for this).
    void updateInfoEvaluated();

private:
    void LoadUpdateInfo(const TUpdateInfoSource& source);
    void EvaluateUpdateInfo();
    void onImageDelayElapsed();
    void onShowUpdateElapsed();

    QWidget* FWindow;
    TUpdateCheckSettings FSettings;
    std::unique_ptr<TAdsImageClass> FAdsImage;
    std::jthread FDownloadThread;
};

} // namespace bvlc
