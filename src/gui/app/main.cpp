// Process entry: one running copy per user; a later start hands its files to it and ends.
#include "core/log/logging_setup.h"
#include "gui/app/desktop/command_line.h"
#include "gui/app/desktop/desktop_identity.h"
#include "gui/app/program_run.h"
#include "gui/ui/license_form.h"

#include <QApplication>

int main(int argc, char* argv[]) {
    if (const auto status = bvlc::answerInformationRequest(argc, argv))
        return *status;
    bvlc::holdLogEntriesUntilSetUp();
    QApplication app(argc, argv);
    bvlc::setDesktopIdentity();
    const bvlc::CommandLine commandLine = bvlc::readCommandLine(QApplication::arguments());
    if (const auto status = bvlc::answerCommandLine(commandLine))
        return *status;
    return bvlc::runProgram(bvlc::licenseFormDialog(), commandLine.files, commandLine.stateFile,
                            commandLine.shown);
}
