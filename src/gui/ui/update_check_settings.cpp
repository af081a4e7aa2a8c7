#include "gui/ui/update_check_settings.h"

#include "core/settings/data_block_store.h"
#include "core/settings/tdatetime.h"
#include "core/update/rule_pack_key.h"
#include "core/update/update_url.h"
#include "gui/ui/network_proxy.h"

namespace bvlc {

UpdateCheckSettings defaultUpdateCheckSettings(std::filesystem::path updateFile, std::uint32_t appVersion,
                                               DataBlock& dataBlock, std::function<bool()> german,
                                               std::function<int()> statusBarHeight) {
    UpdateCheckSettings settings;
    settings.url = getUpdateInfoUrl();
    settings.rulePackUrl = getRulePackUrl();
    settings.rulePackFile =
        updateFile.empty() ? std::filesystem::path() : updateFile.parent_path() / RulePackFileName;
    settings.rulePackKey = rulePackKey();
    settings.updateFile = std::move(updateFile);
    settings.appVersion = appVersion;
    settings.german = std::move(german);
    settings.now = [] { return nowTDateTime(); };
    settings.download = inetUpdateDownloader(windowProxy().proxy);
    settings.readPictureScheduledAt = [&dataBlock] { return dataBlock.pictureScheduledAt; };
    settings.storePictureScheduledAt = [&dataBlock](double pictureScheduledAt) {
        dataBlock.pictureScheduledAt = pictureScheduledAt;
        dataBlock = writeDataBlock(dataBlock).value_or(dataBlock);
    };
    settings.statusBarHeight = std::move(statusBarHeight);
    return settings;
}

} // namespace bvlc
