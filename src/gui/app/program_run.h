#pragma once

#include "core/settings/first_run.h"

#include <QStringList>

// The process's life once the application object exists.
namespace bvlc {

// One running copy per user, the main window's start-up (a first run asking the licence agreement
// with `licenseDialog`), the links of `files` taken in as if dropped, then the event loop. Returns
// the exit status: a second copy, and a start whose licence agreement is declined or closed, end at
// once with 0 and never show the window. A `stateFile` is the results store the window shows and
// keeps results in, instead of the one in the data folder.
int RunProgram(const TLicenseAgreementDialog& licenseDialog, const QStringList& files = {},
               const QString& stateFile = {});

} // namespace bvlc
