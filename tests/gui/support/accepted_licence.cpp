#include "gui/support/accepted_licence.h"

#include "core/settings/data_block_store.h"

#include <gtest/gtest.h>

namespace bvlc::test {

void StoreAcceptedLicence() {
    TbvLCDataBlock block;
    block.licenceAccepted = true;
    ASSERT_TRUE(WriteDataBlock(block));
}

TLicenseAgreementDialog LicenceNeverAsked() {
    return [](TInterfaceLanguage) -> std::optional<TInterfaceLanguage> {
        ADD_FAILURE() << "the licence agreement was asked again";
        return std::nullopt;
    };
}

} // namespace bvlc::test
