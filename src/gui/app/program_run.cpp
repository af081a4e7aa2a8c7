#include "gui/app/program_run.h"

#include "core/platform/single_instance_lock.h"
#include "gui/app/command_line.h"
#include "gui/app/form2.h"

#include <QApplication>
#include <QMimeData>

namespace bvlc {

int RunProgram(const TLicenseAgreementDialog& licenseDialog, const QStringList& files) {
    const SingleInstanceLock lock;
    if (lock.AnotherInstanceRuns())
        return 0;
    TForm2 form(licenseDialog);
    if (form.StartUpDecision() == TStartUpDecision::Quit)
        return 0;
    form.show();
    if (!files.isEmpty())
        form.DropLinks(*FilesAsDrop(files));
    return QApplication::exec();
}

} // namespace bvlc
