#pragma once

#include "gui/ui/ads_image.h"
#include "gui/ui/update_check_settings.h"

#include <QObject>
#include <QString>
#include <QTimer>

#include <functional>
#include <memory>
#include <optional>
#include <thread>

namespace bvlc {

// The daily update check of the main window: m_downloads the update-info file in the background,
// decides on the main thread whether to announce a new version and whether to show the picture,
// then slides the picture in and opens the update dialog once it has gone.
class UpdateNotifier : public QObject {
    Q_OBJECT
public:
    UpdateNotifier(QWidget* form, UpdateCheckSettings settings);
    ~UpdateNotifier() override;

    // Starts the background download; the rest follows on the main thread when it is done.
    void downloadUpdateInfo();
    // Ends a download under way at once; its result is dropped.
    void stopDownload() { m_downloadThread.request_stop(); }
    // Called on the main thread with what became of the rule pack fetched with the day's update
    // info (nothing is called on a day without a download).
    void setRulePackFetched(std::function<void(const RulePackUpdate&)> fetched) {
        m_rulePackFetched = std::move(fetched);
    }
    // Places a prepared picture below the visible area (the window's first show).
    void placePicture();

    AdsImageClass* adsImage() const { return m_adsImage.get(); }
    // The version the update info offers; 0 before it was read or when it was unreadable.
    std::uint32_t newVersionId() const { return m_newVersionId; }
    // A newer version waits to be announced, once the picture has gone.
    bool announcementPending() const { return m_showUpdateTimer.isActive(); }
    // The picture's delay after the update info was evaluated is still running.
    bool pictureDelayRunning() const { return m_imageDelayTimer.isActive(); }
    // One tick of the announcement's timer, as the timer runs it: the dialog, unless the picture
    // is still there.
    void onShowUpdateElapsed();

signals:
    // The downloaded or local file was read and evaluated (tests wait for this).
    void updateInfoEvaluated();

private:
    void loadUpdateInfo(const UpdateInfoSource& source);
    void evaluateUpdateInfo();
    void onImageDelayElapsed();

    QWidget* m_window;
    UpdateCheckSettings m_settings;
    std::unique_ptr<AdsImageClass> m_adsImage;
    std::uint32_t m_newVersionId = 0;
    QString m_newVersionText;
    QString m_newVersionLink;
    QTimer m_imageDelayTimer;
    QTimer m_showUpdateTimer;
    std::function<void(const RulePackUpdate&)> m_rulePackFetched;
    std::jthread m_downloadThread;
};

} // namespace bvlc
