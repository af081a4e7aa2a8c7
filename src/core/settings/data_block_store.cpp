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

std::optional<TbvLCDataBlock> ReadDataBlock() {
    try {
        const std::optional<std::vector<std::uint8_t>> value = RegReadStream(reg::SettingsKey, DataValueName);
        if (!value) {
            return std::nullopt;
        }
        return DecodeDataValue(*value);
    } catch (const std::exception& error) {
        LogError(error.what());
        return std::nullopt;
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
    if (RegValueExists(reg::SettingsKey, DataValueName)) {
        return ReadDataBlock().value_or(TbvLCDataBlock{});
    }
    TbvLCDataBlock block;
    WriteDataBlock(block);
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
