#include "gui/app/program_run.h"

#include "core/platform/single_instance_lock.h"
#include "gui/app/desktop/command_line.h"
#include "gui/app/desktop/instance_handover.h"
#include "gui/app/desktop/quit_signals.h"
#include "gui/app/window/main_window.h"
#include "gui/app/window/start_up.h"

#include <QApplication>
#include <QFileInfo>
#include <QMimeData>

#include <cstdio>
#include <memory>

namespace bvlc {

namespace {

QString socketFile() {
    return QString::fromStdString(singleInstanceSocketFile().string());
}

} // namespace

int runProgram(const LicenseAgreementDialog& licenseDialog, const QStringList& files,
               const QString& stateFile, const NoticeSubject& shown) {
    const SingleInstanceLock lock;
    if (lock.anotherInstanceRuns()) {
        handOverToRunningWindow(socketFile(), files, std::chrono::seconds(5), shown);
        return 0;
    }
    // A lock that could not be made stops nobody, but the user learns why a second copy may start.
    if (!lock.problem().empty())
        std::fprintf(stderr, "BvLinkChecker: %s\n", lock.problem().c_str());
    const std::unique_ptr<MainWindow> started = startMainWindow(licenseDialog);
    if (!started)
        return 0;
    MainWindow& window = *started;
    if (!stateFile.isEmpty())
        window.openResultsFile(QFileInfo(stateFile).absoluteFilePath());
    // SIGTERM, SIGINT and SIGHUP end the program as Close does: the list is kept.
    const QuitSignals quitSignals([&window] { window.closeQuietly(); });
    QObject::connect(&window, &MainWindow::closedInTray, qApp, &QCoreApplication::quit);
    window.show();
    if (!shown.listName.isEmpty())
        window.showNoticeSubject(shown);
    if (!files.isEmpty())
        window.dropLinks(*filesAsDrop(files));
    // Only the lock's holder listens, so a socket file found there is stale and replaced.
    std::unique_ptr<InstanceHandoverServer> handover;
    if (const QString socketPath = socketFile(); !socketPath.isEmpty()) {
        handover = std::make_unique<InstanceHandoverServer>(socketPath);
        QObject::connect(handover.get(), &InstanceHandoverServer::handedOver, &window,
                         &MainWindow::takeHandedOverFiles);
    }
    return QApplication::exec();
}

} // namespace bvlc
