#pragma once

#include "core/settings/data_block.h"

#include <optional>
#include <string_view>

// The data block in the registry value "Data" under the Settings key. Main thread only.
namespace bvlc {

inline constexpr std::string_view DataValueName = "Data";

// Reads "Data": the whole record, or nothing when the value is missing, empty or damaged.
std::optional<DataBlock> readDataBlock();

// Stores `block` with a fresh salt, first setting firstStartedAt to now when it is unset, and
// returns the block as stored. A failed store logs the warning "Error writing \"Data\" to
// registry" and returns nothing.
std::optional<DataBlock> writeDataBlock(DataBlock block);

// Start-up's load: the stored record, or a zero block when "Data" is unreadable. with no "Data" at
// all a zero block (firstStartedAt = now) is stored at once and returned.
DataBlock loadStoredDataBlock();

// Deletes the settings a new user starts without: "FollowDarkMode", "ForceDarkMode" and "LanguageID"
// under Settings, "UpdateCheck", "UpdateInfo" and "UpdateInfoVersion" under Last.
void resetSettings();

} // namespace bvlc
