#include "gui/ui/update_notifier.h"

#include "core/update/update_schedule.h"
#include "gui/ui/update_form.h"
#include "gui/ui/url_opener.h"

#include <QMetaObject>

namespace bvlc {

namespace {

constexpr int kPictureWidth = 400;
constexpr int kPictureHeight = 200;

QString JoinLines(const std::vector<std::string>& lines) {
    QString text;
    for (const auto& line : lines) {
        text += QString::fromStdString(line) + "\r\n";
    }
    return text;
}

} // namespace

TUpdateNotifier::TUpdateNotifier(QWidget* form, TUpdateCheckSettings settings)
    : FWindow(form), FSettings(std::move(settings)) {
    FImageDelayTimer.setInterval(FSettings.tickInterval);
    FImageDelayTimer.setSingleShot(true);
    FShowUpdateTimer.setInterval(FSettings.tickInterval);
    connect(&FImageDelayTimer, &QTimer::timeout, this, &TUpdateNotifier::onImageDelayElapsed);
    connect(&FShowUpdateTimer, &QTimer::timeout, this, &TUpdateNotifier::onShowUpdateElapsed);
}

// The download stops at once; its result has nowhere to go once this object is gone.
TUpdateNotifier::~TUpdateNotifier() {
    if (FDownloadThread.joinable()) {
        FDownloadThread.request_stop();
        FDownloadThread.join();
    }
}

void TUpdateNotifier::DownloadUpdateInfo() {
    if (FDownloadThread.joinable()) {
        return; // one check per start
    }
    FDownloadThread = std::jthread([this](const std::stop_token& stop) {
        auto source =
            FetchUpdateInfo(FSettings.url, FSettings.updateFile, FSettings.now, FSettings.download, stop);
        if (stop.stop_requested()) {
            return;
        }
        QMetaObject::invokeMethod(
            this, [this, source = std::move(source)] { LoadUpdateInfo(source); }, Qt::QueuedConnection);
    });
}

void TUpdateNotifier::LoadUpdateInfo(const TUpdateInfoSource& source) {
    if (!source.downloaded.empty() || source.useLocalCopy) {
        FAdsImage = std::make_unique<TAdsImageClass>(FWindow, kPictureWidth, kPictureHeight);
        // The result is not needed: an unreadable file leaves version 0 and flags 0.
        if (!source.downloaded.empty()) {
            FAdsImage->LoadUpdFileFromStream(source.downloaded);
        } else {
            FAdsImage->LoadUpdFile(FSettings.updateFile);
        }
        EvaluateUpdateInfo();
        PlacePicture();
    }
    FImageDelayTimer.start();
    emit updateInfoEvaluated();
}

void TUpdateNotifier::EvaluateUpdateInfo() {
    const bool german = FSettings.german();
    const double now = FSettings.now();
    FNewVersionID = FAdsImage->GetUpdVersion();
    FNewVersionLink = QString::fromStdString(FAdsImage->GetUpdateLink(german));
    FNewVersionText = JoinLines(FAdsImage->GetUpdateText(german));

    if (IsAnnouncementDue(FNewVersionID, FSettings.appVersion, ReadAnnouncementMemory(), now)) {
        FShowUpdateTimer.start();
    }

    const auto picture = DecidePicture(FAdsImage->GetFlags(), FSettings.readPictureScheduledAt(), now);
    if (picture.step == PictureStep::ShowAndRecord) {
        FAdsImage->SetUpImage(german);
    }
    if (picture.newPictureScheduledAt) {
        FSettings.storePictureScheduledAt(*picture.newPictureScheduledAt);
    }
    if (picture.step == PictureStep::Drop) {
        FAdsImage.reset();
    }
}

void TUpdateNotifier::PlacePicture() {
    if (FAdsImage) {
        FAdsImage->SetPosOffset(0, FSettings.statusBarHeight());
        FAdsImage->SetTopPosition(FWindow->height());
    }
}

void TUpdateNotifier::onImageDelayElapsed() {
    FImageDelayTimer.stop();
    if (FAdsImage) {
        FAdsImage->SetImageVisible(true);
        FAdsImage->StartAnimation();
    }
}

void TUpdateNotifier::onShowUpdateElapsed() {
    if (FAdsImage && !FAdsImage->AnimationFinished()) {
        return; // the picture first
    }
    FShowUpdateTimer.stop();
    RememberAnnouncement(FNewVersionID, FSettings.now());
    UpdateDialog dialog(FWindow);
    dialog.SetUpdate(FNewVersionID, FNewVersionText, FNewVersionLink);
    if (dialog.exec() == UpdateDialog::DownloadResult) {
        OpenWebUrl(dialog.downloadLink());
        FWindow->close();
    }
}

} // namespace bvlc
