#pragma once

#include "core/settings/first_run.h"

namespace bvlc::test {

// Stores a data block whose licence agreement is accepted, so that a main window created afterwards
// in the same environment starts without asking it.
void storeAcceptedLicence();

// A licence dialog for windows that must never ask: being asked fails the test and declines, so a
// forgotten storeAcceptedLicence shows up as a failure rather than a test waiting on a modal dialog.
LicenseAgreementDialog licenceNeverAsked();

} // namespace bvlc::test
