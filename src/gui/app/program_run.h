#pragma once

#include "core/settings/first_run.h"
#include "gui/app/desktop/notice_subject.h"

#include <QStringList>

// The process's life once the application object exists.
namespace bvlc {

// One running copy per user, the main window's start-up (a first run asking the licence agreement
// with `licenseDialog`), the links of `files` taken in as if dropped, then the event loop, in which
// later starts hand their files to the window. Returns the exit status: a later start (after
// handing over its files, or, with none, asking the window to show itself) and a start whose
// licence agreement is declined or closed end with 0 and never show a window. A `stateFile` is the
// results store the window shows and keeps results in, instead of the one in the data folder.
// A `shown` list comes to the front with those rows selected, in a later start's window too.
int runProgram(const LicenseAgreementDialog& licenseDialog, const QStringList& files = {},
               const QString& stateFile = {}, const NoticeSubject& shown = {});

} // namespace bvlc
