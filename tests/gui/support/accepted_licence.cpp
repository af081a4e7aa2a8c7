#include "gui/support/accepted_licence.h"

#include "core/settings/data_block_store.h"

#include <gtest/gtest.h>

namespace bvlc::test {

void StoreAcceptedLicence() {
    TbvLCDataBlock block;
    block.Bool1 = true;
    ASSERT_TRUE(WriteDataBlock(block));
}

TLicenseAgreementDialog LicenceNeverAsked() {
    return [](std::int32_t&) {
        ADD_FAILURE() << "the licence agreement was asked again";
        return false;
    };
}

} // namespace bvlc::test
