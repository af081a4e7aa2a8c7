#include "core/settings/first_run.h"

#include "core/settings/data_block_store.h"

namespace bvlc {

bool FirstRunNeeded(const TbvLCDataBlock& block) {
    return !block.Bool1;
}

void MarkLicenceAccepted(TbvLCDataBlock& block) {
    block.Bool1 = true;
    WriteDataBlock(block);
}

TStartUpDecision RunFirstRunFlow(TbvLCDataBlock& block, const TFirstRunHooks& hooks) {
    if (!FirstRunNeeded(block)) {
        return TStartUpDecision::Continue;
    }
    ResetSettings();
    if (hooks.loadSettings) {
        hooks.loadSettings();
    }
    if (!hooks.showLicenseAgreement || !hooks.showLicenseAgreement()) {
        return TStartUpDecision::Quit;
    }
    MarkLicenceAccepted(block);
    return TStartUpDecision::Continue;
}

TStartUpDecision LoadDataBlock(TbvLCDataBlock& block, const TFirstRunHooks& hooks) {
    LoadStoredDataBlock(block);
    return RunFirstRunFlow(block, hooks);
}

} // namespace bvlc
