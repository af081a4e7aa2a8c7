#include "gui/ui/update_check_settings.h"

#include "core/settings/data_block_store.h"
#include "core/settings/tdatetime.h"
#include "core/update/update_url.h"

namespace bvlc {

namespace {

double ReadStoredDate2() {
    TbvLCDataBlock block;
    ReadDataBlock(block);
    return block.Date2;
}

// Only a block that was read back is written again: a failed read must not store a zero record,
// which would bring back the first-run flow.
void StoreDate2(double date2) {
    TbvLCDataBlock block;
    if (ReadDataBlock(block)) {
        block.Date2 = date2;
        WriteDataBlock(block);
    }
}

} // namespace

TUpdateCheckSettings DefaultUpdateCheckSettings(std::filesystem::path updateFile, std::uint32_t appVersion,
                                                std::function<bool()> german,
                                                std::function<int()> statusBarHeight) {
    TUpdateCheckSettings settings;
    settings.url = GetUpdateInfoUrl();
    settings.updateFile = std::move(updateFile);
    settings.appVersion = appVersion;
    settings.german = std::move(german);
    settings.now = [] { return NowTDateTime(); };
    settings.download = InetUpdateDownloader();
    settings.readDate2 = ReadStoredDate2;
    settings.storeDate2 = StoreDate2;
    settings.statusBarHeight = std::move(statusBarHeight);
    return settings;
}

} // namespace bvlc
