#pragma once

#include "core/settings/data_block.h"
#include "core/settings/first_run.h"
#include "core/settings/interface_language.h"
#include "gui/app/window/hoster_rule_setup.h"

#include <QString>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// The program's start-up, step by step in one place: what the process needs before a window
// exists, then the main window built from what those steps found.
namespace bvlc {

class MainWindow;

// What the steps before the window found; the window is built from it.
struct ProgramStart {
    std::uint32_t versionId = 0;
    QString versionText; // "major.minor.release", for the title
    QString dataFolder;  // empty when no data folder could be made
    DataBlock dataBlock;
    InterfaceLanguage language = InterfaceLanguage::English;
};

// Logging, the data block with the licence agreement on a first run (asked with `licenseDialog`),
// the network, the settings and the built-in hoster rules. Nothing when the agreement was declined or
// closed: start-up stopped right after the data block.
std::optional<ProgramStart> prepareProgram(const LicenseAgreementDialog& licenseDialog);

// The whole start-up: prepareProgram, the window built from it (not yet shown), the system report
// and the update check. Null when the licence agreement was declined or closed: no window was
// made, and the program ends with status 0.
std::unique_ptr<MainWindow> startMainWindow(const LicenseAgreementDialog& licenseDialog);

} // namespace bvlc
