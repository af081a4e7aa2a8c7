/*
 * Prepares the licence state for window tests: one function stores the acceptance, the other
 * supplies a dialog that records a failure when called.
 */
#include "gui/support/accepted_licence.h"

#include "core/settings/data_block_store.h"

#include <gtest/gtest.h>

namespace bvlc::test {

void storeAcceptedLicence() {
    DataBlock block;
    block.licenceAccepted = true;
    ASSERT_TRUE(writeDataBlock(block));
}

LicenseAgreementDialog licenceNeverAsked() {
    return [](InterfaceLanguage) -> std::optional<InterfaceLanguage> {
        ADD_FAILURE() << "the licence agreement was asked again";
        return std::nullopt;
    };
}

} // namespace bvlc::test
