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

std::optional<DataBlock> readDataBlock() {
    try {
        const std::optional<std::vector<std::uint8_t>> value = regReadStream(reg::SettingsKey, DataValueName);
        if (!value) {
            return std::nullopt;
        }
        return decodeDataValue(*value);
    } catch (const std::exception& error) {
        logError(error.what());
        return std::nullopt;
    }
}

std::optional<DataBlock> writeDataBlock(DataBlock block) {
    if (block.firstStartedAt < 1.0) {
        block.firstStartedAt = nowTDateTime();
    }
    bool stored = false;
    try {
        stored = regWriteStream(reg::SettingsKey, DataValueName, encodeDataValue(block, drawDataSalt()));
    } catch (const std::exception& error) {
        logError(error.what());
    }
    if (!stored) {
        logWarning("Error writing \"Data\" to registry");
        return std::nullopt;
    }
    return block;
}

DataBlock loadStoredDataBlock() {
    if (regValueExists(reg::SettingsKey, DataValueName)) {
        return readDataBlock().value_or(DataBlock{});
    }
    // Unstored, the block still carries the start it was made for.
    DataBlock block;
    block.firstStartedAt = nowTDateTime();
    return writeDataBlock(block).value_or(block);
}

void resetSettings() {
    deleteSetting(setting::FollowDarkMode);
    deleteSetting(setting::ForceDarkMode);
    deleteSetting(setting::LanguageId);
    for (const std::string_view name :
         {reg::last::UpdateCheck, reg::last::UpdateInfo, reg::last::UpdateInfoVersion}) {
        regDeleteValue(reg::LastKey, name);
    }
}

} // namespace bvlc
