#include "gui/app/program_run.h"

#include "core/platform/single_instance_lock.h"
#include "gui/app/command_line.h"
#include "gui/app/instance_handover.h"
#include "gui/app/main_window.h"

#include <QApplication>
#include <QMimeData>

namespace bvlc {

namespace {

QString SocketFile() {
    return QString::fromStdString(SingleInstanceSocketFile().string());
}

} // namespace

int RunProgram(const TLicenseAgreementDialog& licenseDialog, const QStringList& files) {
    const SingleInstanceLock lock;
    if (lock.AnotherInstanceRuns()) {
        HandOverToRunningWindow(SocketFile(), files);
        return 0;
    }
    MainWindow window(licenseDialog);
    if (window.startUpDecision() == TStartUpDecision::Quit)
        return 0;
    window.show();
    if (!files.isEmpty())
        window.dropLinks(*FilesAsDrop(files));
    // Only the lock's holder listens, so a socket file found there is stale and replaced.
    InstanceHandoverServer handover(SocketFile());
    QObject::connect(&handover, &InstanceHandoverServer::handedOver, &window,
                     &MainWindow::takeHandedOverFiles);
    return QApplication::exec();
}

} // namespace bvlc
