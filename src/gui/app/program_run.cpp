#include "gui/app/program_run.h"

#include "core/platform/single_instance_lock.h"
#include "gui/app/form2.h"

#include <QApplication>

namespace bvlc {

int RunProgram(const TLicenseAgreementDialog& licenseDialog) {
    const SingleInstanceLock lock;
    if (lock.AnotherInstanceRuns())
        return 0;
    TForm2 form(licenseDialog);
    if (form.StartUpDecision() == TStartUpDecision::Quit)
        return 0;
    form.show();
    return QApplication::exec();
}

} // namespace bvlc
