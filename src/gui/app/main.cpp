// Process entry: one running copy per user; a second copy ends at once, silently.
#include "core/log/logging_setup.h"
#include "gui/app/program_run.h"
#include "gui/ui/license_form.h"

#include <QApplication>

int main(int argc, char* argv[]) {
    bvlc::HoldLogEntriesUntilSetUp();
    QApplication app(argc, argv);
    return bvlc::RunProgram(bvlc::LicenseFormDialog());
}
