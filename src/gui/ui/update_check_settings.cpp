#include "gui/ui/update_check_settings.h"

#include "core/settings/data_block_store.h"
#include "core/settings/tdatetime.h"
#include "core/update/update_url.h"

namespace bvlc {

TUpdateCheckSettings DefaultUpdateCheckSettings(std::filesystem::path updateFile, std::uint32_t appVersion,
                                                TbvLCDataBlock& dataBlock, std::function<bool()> german,
                                                std::function<int()> statusBarHeight) {
    TUpdateCheckSettings settings;
    settings.url = GetUpdateInfoUrl();
    settings.updateFile = std::move(updateFile);
    settings.appVersion = appVersion;
    settings.german = std::move(german);
    settings.now = [] { return NowTDateTime(); };
    settings.download = InetUpdateDownloader();
    settings.readPictureScheduledAt = [&dataBlock] { return dataBlock.pictureScheduledAt; };
    settings.storePictureScheduledAt = [&dataBlock](double pictureScheduledAt) {
        dataBlock.pictureScheduledAt = pictureScheduledAt;
        WriteDataBlock(dataBlock);
    };
    settings.statusBarHeight = std::move(statusBarHeight);
    return settings;
}

} // namespace bvlc
