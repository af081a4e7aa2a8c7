#include "core/settings/data_block_store.h"

#include "core/log/log.h"
#include "core/settings/data_block_codec.h"
#include "core/settings/registry.h"
#include "core/settings/registry_keys.h"
#include "core/settings/settings_table.h"
#include "core/settings/tdatetime.h"

#include <exception>
#include <vector>

namespace bvlc {

bool ReadDataBlock(TbvLCDataBlock& block) {
    try {
        std::vector<std::uint8_t> value;
        if (!RegReadStream(reg::SettingsKey, DataValueName, value)) {
            return false;
        }
        const auto stored = DecodeDataValue(value);
        if (!stored) {
            return false;
        }
        block = *stored;
        return true;
    } catch (const std::exception& error) {
        LogError(error.what());
        return false;
    }
}

bool WriteDataBlock(TbvLCDataBlock& block) {
    if (block.firstStartedAt < 1.0) {
        block.firstStartedAt = NowTDateTime();
    }
    bool stored = false;
    try {
        stored = RegWriteStream(reg::SettingsKey, DataValueName, EncodeDataValue(block, DrawDataSalt()));
    } catch (const std::exception& error) {
        LogError(error.what());
    }
    if (!stored) {
        LogWarning("Error writing \"Data\" to registry");
    }
    return stored;
}

TbvLCDataBlock LoadStoredDataBlock() {
    TbvLCDataBlock block;
    if (RegValueExists(reg::SettingsKey, DataValueName)) {
        ReadDataBlock(block);
    } else {
        WriteDataBlock(block);
    }
    return block;
}

void ResetSettings() {
    DeleteSetting(setting::FollowDarkMode);
    DeleteSetting(setting::ForceDarkMode);
    DeleteSetting(setting::LanguageId);
    for (const auto name : {"UpdateCheck", "UpdateInfo", "UpdateInfoVersion"}) {
        RegDeleteValue(reg::LastKey, name);
    }
}

} // namespace bvlc
