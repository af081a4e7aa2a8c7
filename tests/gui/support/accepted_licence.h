#pragma once

#include "core/settings/first_run.h"

namespace bvlc::test {

// Stores a data block whose licence agreement is accepted, so that a main window created afterwards
// in the same environment starts without asking it.
void StoreAcceptedLicence();

// A licence dialog for windows that must never ask: being asked fails the test and declines, so a
// forgotten StoreAcceptedLicence shows up as a failure rather than a test waiting on a modal dialog.
TLicenseAgreementDialog LicenceNeverAsked();

} // namespace bvlc::test
