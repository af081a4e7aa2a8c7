// Process entry: one running copy per user; a later start hands its files to it and ends.
#include "core/log/logging_setup.h"
#include "gui/app/command_line.h"
#include "gui/app/desktop_identity.h"
#include "gui/app/program_run.h"
#include "gui/ui/license_form.h"

#include <QApplication>

int main(int argc, char* argv[]) {
    if (const auto status = bvlc::AnswerInformationRequest(argc, argv))
        return *status;
    bvlc::HoldLogEntriesUntilSetUp();
    QApplication app(argc, argv);
    bvlc::SetDesktopIdentity();
    const bvlc::TCommandLine commandLine = bvlc::ReadCommandLine(QApplication::arguments());
    if (const auto status = bvlc::AnswerCommandLine(commandLine))
        return *status;
    return bvlc::RunProgram(bvlc::LicenseFormDialog(), commandLine.files, commandLine.stateFile);
}
