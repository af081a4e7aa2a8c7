#include "gui/ui/update_notifier.h"

#include "core/update/update_schedule.h"
#include "gui/ui/update_form.h"
#include "gui/ui/url_opener.h"

#include <QMetaObject>

namespace bvlc {

namespace {

constexpr int PictureWidth = 400;
constexpr int PictureHeight = 200;

QString joinLines(const std::vector<std::string>& lines) {
    QString text;
    for (const auto& line : lines) {
        text += QString::fromStdString(line) + "\r\n";
    }
    return text;
}

} // namespace

UpdateNotifier::UpdateNotifier(QWidget* form, UpdateCheckSettings settings)
    : m_window(form), m_settings(std::move(settings)) {
    m_imageDelayTimer.setInterval(m_settings.tickInterval);
    m_imageDelayTimer.setSingleShot(true);
    m_showUpdateTimer.setInterval(m_settings.tickInterval);
    connect(&m_imageDelayTimer, &QTimer::timeout, this, &UpdateNotifier::onImageDelayElapsed);
    connect(&m_showUpdateTimer, &QTimer::timeout, this, &UpdateNotifier::onShowUpdateElapsed);
}

// The download stops at once; its result has nowhere to go once this object is gone.
UpdateNotifier::~UpdateNotifier() {
    if (m_downloadThread.joinable()) {
        m_downloadThread.request_stop();
        m_downloadThread.join();
    }
}

void UpdateNotifier::downloadUpdateInfo() {
    if (m_downloadThread.joinable()) {
        return; // one check per start
    }
    m_downloadThread = std::jthread([this](const std::stop_token& stop) {
        auto source =
            fetchUpdateInfo(m_settings.url, m_settings.updateFile, m_settings.now, m_settings.download, stop);
        // The pack follows the update info's schedule: asked on the day's download only.
        std::optional<RulePackUpdate> pack;
        if (!source.downloaded.empty() && !m_settings.rulePackUrl.empty() && !m_settings.rulePackFile.empty())
            pack = fetchRulePack(m_settings.rulePackUrl, m_settings.rulePackFile, m_settings.rulePackKey,
                                 m_settings.download, stop);
        if (stop.stop_requested()) {
            return;
        }
        QMetaObject::invokeMethod(
            this,
            [this, source = std::move(source), pack = std::move(pack)] {
                if (pack && m_rulePackFetched)
                    m_rulePackFetched(*pack);
                loadUpdateInfo(source);
            },
            Qt::QueuedConnection);
    });
}

void UpdateNotifier::loadUpdateInfo(const UpdateInfoSource& source) {
    if (!source.downloaded.empty() || source.useLocalCopy) {
        m_adsImage = std::make_unique<AdsImageClass>(m_window, PictureWidth, PictureHeight);
        // The result is not needed: an unreadable file leaves version 0 and flags 0.
        if (!source.downloaded.empty()) {
            m_adsImage->loadUpdFileFromStream(source.downloaded);
        } else {
            m_adsImage->loadUpdFile(m_settings.updateFile);
        }
        evaluateUpdateInfo();
        placePicture();
    }
    m_imageDelayTimer.start();
    emit updateInfoEvaluated();
}

void UpdateNotifier::evaluateUpdateInfo() {
    const bool german = m_settings.german();
    const double now = m_settings.now();
    m_newVersionId = m_adsImage->getUpdVersion();
    m_newVersionLink = QString::fromStdString(m_adsImage->getUpdateLink(german));
    m_newVersionText = joinLines(m_adsImage->getUpdateText(german));

    if (isAnnouncementDue(m_newVersionId, m_settings.appVersion, readAnnouncementMemory(), now)) {
        m_showUpdateTimer.start();
    }

    const auto picture = decidePicture(m_adsImage->getFlags(), m_settings.readPictureScheduledAt(), now);
    if (picture.step == PictureStep::ShowAndRecord) {
        m_adsImage->setUpImage(german);
    }
    if (picture.newPictureScheduledAt) {
        m_settings.storePictureScheduledAt(*picture.newPictureScheduledAt);
    }
    if (picture.step == PictureStep::Drop) {
        m_adsImage.reset();
    }
}

void UpdateNotifier::placePicture() {
    if (m_adsImage) {
        m_adsImage->setPosOffset(0, m_settings.statusBarHeight());
        m_adsImage->setTopPosition(m_window->height());
    }
}

void UpdateNotifier::onImageDelayElapsed() {
    m_imageDelayTimer.stop();
    if (m_adsImage) {
        m_adsImage->setImageVisible(true);
        m_adsImage->startAnimation();
    }
}

void UpdateNotifier::onShowUpdateElapsed() {
    if (m_adsImage && !m_adsImage->animationFinished()) {
        return; // the picture first
    }
    m_showUpdateTimer.stop();
    rememberAnnouncement(m_newVersionId, m_settings.now());
    UpdateDialog dialog(m_window);
    dialog.setUpdate(m_newVersionId, m_newVersionText, m_newVersionLink);
    if (dialog.exec() == UpdateDialog::DownloadResult) {
        openWebUrl(dialog.downloadLink());
        m_window->close();
    }
}

} // namespace bvlc
