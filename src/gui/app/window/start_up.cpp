#include "gui/app/window/start_up.h"

#include "core/check/hosters/header_rules.h"
#include "core/check/hosters/host_tables.h"
#include "core/check/http/user_agent.h"
#include "core/check/probe/inet.h"
#include "core/log/log.h"
#include "core/log/logging_setup.h"
#include "core/log/system_report.h"
#include "core/platform/app_version.h"
#include "core/platform/data_folder.h"
#include "core/platform/maker_site.h"
#include "core/settings/app_data_path.h"
#include "core/settings/load_settings.h"
#include "core/settings/settings_table.h"
#include "gui/app/list/link_session.h"
#include "gui/app/window/hoster_rules_loader.h"
#include "gui/app/window/main_window.h"
#include "gui/ui/program_icon.h"

#include <QApplication>
#include <QCoreApplication>
#include <QFileInfo>
#include <QScreen>

#include <utility>

namespace bvlc {

namespace {

void readProgramVersion(ProgramStart& start) {
    const AppVersion version = getExeFileVersion();
    start.versionId = version.packed;
    start.versionText =
        QStringLiteral("%1.%2.%3").arg(version.major()).arg(version.minor()).arg(version.release());
}

void setUpLogging(const QString& dataFolder) {
    const QString exeName = QFileInfo(QCoreApplication::applicationFilePath()).fileName();
    LogFileOptions options;
    options.folder = dataFolder.toStdString();
    options.exeName = exeName.toStdString();
    options.noLogFile = readSetting(setting::NoLogFile);
    setUpLogging(options);
}

void setUpNetwork() {
    initNetwork(); // here, on the main thread, rather than on the first probe's
    const AppVersion version = getExeFileVersion();
    setUserAgentInfo(version.major(), version.minor(), version.release(), "Brantevo Link Checker", "BvLC",
                     MakerHomePageEnglish);
}

void logSystemAndScreen() {
    SystemReportFacts facts;
    if (const QScreen* screen = QGuiApplication::primaryScreen(); screen != nullptr) {
        const QSize pixels = screen->geometry().size() * screen->devicePixelRatio();
        facts.screen = ScreenFacts{pixels.width(), pixels.height(), static_cast<unsigned>(screen->depth()),
                                   static_cast<int>(screen->logicalDotsPerInch())};
    }
    // Qt's style engine is always there and on: both styles are drawn by Fusion.
    facts.styleServiceAvailable = true;
    facts.styleServiceEnabled = true;
    bvlc::logSystemReport(facts);
}

} // namespace

// Each step may rely on every step before it.
std::optional<ProgramStart> prepareProgram(const LicenseAgreementDialog& licenseDialog) {
    // Application-wide, so the licence dialog and every later window carry it too.
    QApplication::setWindowIcon(programIcon());
    defaultHostTables(); // intake classifies hosts through them; built here, not at the first paste
    ProgramStart start;
    readProgramVersion(start);
    start.dataFolder = QString::fromStdString(prepareAppDataPath());
    setUpLogging(start.dataFolder);
    DataBlockStartUp dataBlock = loadDataBlock(licenseDialog);
    if (dataBlock.decision == StartUpDecision::Quit)
        return std::nullopt;
    start.dataBlock = dataBlock.block;
    setUpNetwork();
    fillHeaderRules();
    start.language = loadSettings(); // also the language a first run has just stored
    // Before any link is classified: a host with rules is supported. The user's files follow off
    // the window's thread (the window reads them).
    useBuiltInHosterRules();
    return start;
}

std::unique_ptr<MainWindow> startMainWindow(const LicenseAgreementDialog& licenseDialog) {
    std::optional<ProgramStart> start = prepareProgram(licenseDialog);
    if (!start)
        return nullptr;
    auto window = std::make_unique<MainWindow>(std::move(*start), std::make_unique<LinkSession>());
    logSystemAndScreen();
    // The picture's delay starts once the update info is evaluated, after the background download.
    window->startUpdateCheck();
    return window;
}

} // namespace bvlc
