// The window's start-up, show, resize, close and tear-down steps, in their fixed order.
#include "gui/app/form2.h"

#include "core/check/header_rules.h"
#include "core/check/host_tables.h"
#include "core/check/inet.h"
#include "core/check/user_agent.h"
#include "core/log/logging_setup.h"
#include "core/log/system_report.h"
#include "core/platform/app_version.h"
#include "core/platform/data_folder.h"
#include "core/platform/maker_site.h"
#include "core/settings/load_settings.h"
#include "gui/app/application_events.h"
#include "gui/app/check_run_driver.h"
#include "gui/app/connectivity.h"
#include "gui/app/drop_zone.h"
#include "gui/app/link_grid_view.h"
#include "gui/app/link_status_bar.h"
#include "gui/app/link_table_model.h"
#include "gui/ui/corner_obj.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QShowEvent>

namespace bvlc {

TForm2::~TForm2() {
    FormDestroy();
}

void TForm2::FormCreate() {
    CurrentLanguage = 9;
    UseDarkSkin = false;
    DoAbort = false;
    CheckRunning = false;
    ScanningIndex = -1;
    ScanningIconIndex = -1;
    UpdateInternetState();
    LinkList.clear();
    LinkListIndex.Clear();
    FillHostTables();
    InitVersion();
    InitAppDataPath();
    UpdateFileFilename =
        AppDataPath + QString::fromUtf8(UpdateFileName.data(), static_cast<qsizetype>(UpdateFileName.size()));
    SetUpLogging();
    LoadDataBlock();
    if (startUpDecision_ == TStartUpDecision::Quit)
        return;
    SetUserAgentInfo();
    setWindowTitle(QStringLiteral("Brantevo Link Checker %1.%2.%3")
                       .arg(AppMajorVersion)
                       .arg(AppMinorVersion)
                       .arg(AppReleaseVersion));
    FillHeaderRules();
    LoadSettings();
    SetUpCorners();
    ApplyTheme();
    if (CurrentLanguage == 7)
        SetLanguageGerman();
    else
        SetLanguageEnglish();
    LogSystemReport();
    // The picture's delay starts once the update info is evaluated, after the background download.
    DownloadUpdateInfo();
}

void TForm2::InitVersion() {
    const AppVersion version = GetExeFileVersion();
    AppFileVersionID = version.packed;
    AppMajorVersion = version.major();
    AppMinorVersion = version.minor();
    AppReleaseVersion = version.release();
    AppBuildVersion = version.build();
}

void TForm2::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    if (!shown_ && !event->spontaneous()) {
        shown_ = true;
        FormShow();
    }
}

void TForm2::FormShow() {
    RestoreWindowPlacement();
    if (CornerObj) {
        CornerObj->SetSize(ClientSize());
        CornerStartTimer.start();
    }
    if (UpdateCheck)
        UpdateCheck->PlacePicture();
    // Drops go to the window itself; the grid and the other children accept none of their own.
    setAcceptDrops(true);
}

void TForm2::resizeEvent(QResizeEvent* event) {
    QMainWindow::resizeEvent(event);
    FormResize();
}

void TForm2::FormResize() {
    if (DropZone == nullptr || BackgroundLabel == nullptr)
        return;
    // The drop zone is the client area between the menu and the status bar.
    const int width = DropZone->width();
    const int height = DropZone->height();
    BackgroundLabel->adjustSize();
    BackgroundLabel2->adjustSize();
    BackgroundLabel->move((width - BackgroundLabel->width()) / 2, (height - BackgroundLabel->height()) / 2);
    BackgroundLabel2->move((width - BackgroundLabel2->width()) / 2,
                           BackgroundLabel->y() + BackgroundLabel->height());
    if (CornerObj) {
        CornerObj->SetPosition({width / 2, height / 2});
        CornerObj->SetMaxX(width);
        CornerObj->SetMaxY(height);
    }
    // Panel 0 of the status bar takes what panels 1 and 2 leave: its stretch in the bar's layout.
}

void TForm2::closeEvent(QCloseEvent* event) {
    FormClose();
    QMainWindow::closeEvent(event);
}

// Nothing the window started outlives it: the run and the update download end at once.
void TForm2::FormClose() {
    SaveWindowPlacement();
    AbortCheckRun();
    if (UpdateCheck)
        UpdateCheck->StopDownload();
}

void TForm2::FormDestroy() {
    if (destroyed_)
        return;
    destroyed_ = true;
    CornerObj.reset();
    checkRun_.reset();
    setAcceptDrops(false);
    ConnectionCheckTimer.stop();
    CornerStartTimer.stop();
    UpdateCheck.reset(); // stops a download still under way
    delete ApplicationEvents1;
    ApplicationEvents1 = nullptr;
    // The view goes before the rows it shows.
    GridView1->setModel(nullptr);
    LinkList.clear();
    LinkListIndex.Clear();
}

void TForm2::Close1Click() {
    close();
}

// ---- steps whose parts hang on the window

void TForm2::InitAppDataPath() {
    AppDataPath = QString::fromStdString(PrepareAppDataPath());
}

void TForm2::SetUpLogging() {
    const QString exeName = QFileInfo(QCoreApplication::applicationFilePath()).fileName();
    bvlc::SetUpLogging(AppDataPath.toStdString(), exeName.toStdString());
}

// Intake classifies hosts through the process's tables; building them here keeps that work in
// its place in the start-up sequence rather than in the first paste.
void TForm2::FillHostTables() {
    DefaultHostTables();
}

void TForm2::LoadDataBlock() {
    startUpDecision_ = bvlc::LoadDataBlock(DataBlock, CurrentLanguage, licenseDialog_);
}

void TForm2::SetUserAgentInfo() {
    InitNetwork(); // here, on the main thread, rather than on the first probe's
    bvlc::SetUserAgentInfo(AppMajorVersion, AppMinorVersion, AppReleaseVersion, "Brantevo Link Checker",
                           "BvLC", MakerHomePageEnglish);
}

void TForm2::FillHeaderRules() {
    bvlc::FillHeaderRules();
}

void TForm2::LoadSettings() {
    bvlc::LoadSettings(CurrentLanguage);
}

void TForm2::LogSystemReport() {
    SystemReportFacts facts;
    if (const QScreen* screen = QGuiApplication::primaryScreen(); screen != nullptr) {
        const QSize pixels = screen->geometry().size() * screen->devicePixelRatio();
        facts.screen = ScreenFacts{pixels.width(), pixels.height(), static_cast<unsigned>(screen->depth()),
                                   static_cast<int>(screen->logicalDotsPerInch())};
    }
    // Qt's style engine is always there and on: both styles are drawn by Fusion.
    facts.styleServiceAvailable = true;
    facts.styleServiceEnabled = true;
    bvlc::LogSystemReport(facts);
}

void TForm2::DownloadUpdateInfo() {
    UpdateCheck = std::make_unique<TUpdateNotifier>(
        this, DefaultUpdateCheckSettings(
                  UpdateFileFilename.toStdString(), AppFileVersionID, DataBlock,
                  [this] { return CurrentLanguage == 7; }, [this] { return StatusBar1->height(); }));
    UpdateCheck->DownloadUpdateInfo();
}

} // namespace bvlc
