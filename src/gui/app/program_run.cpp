#include "gui/app/program_run.h"

#include "core/platform/single_instance_lock.h"
#include "gui/app/command_line.h"
#include "gui/app/main_window.h"

#include <QApplication>
#include <QFileInfo>
#include <QMimeData>

namespace bvlc {

int RunProgram(const TLicenseAgreementDialog& licenseDialog, const QStringList& files,
               const QString& stateFile) {
    const SingleInstanceLock lock;
    if (lock.AnotherInstanceRuns())
        return 0;
    MainWindow window(licenseDialog);
    if (window.startUpDecision() == TStartUpDecision::Quit)
        return 0;
    if (!stateFile.isEmpty())
        window.openResultsFile(QFileInfo(stateFile).absoluteFilePath());
    window.show();
    if (!files.isEmpty())
        window.dropLinks(*FilesAsDrop(files));
    return QApplication::exec();
}

} // namespace bvlc
