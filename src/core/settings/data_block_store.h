#pragma once

#include "core/settings/data_block.h"

#include <string_view>

// The data block in the registry value "Data" under the Settings key. Main thread only.
namespace bvlc {

inline constexpr std::string_view DataValueName = "Data";

// Reads "Data" into `block`: true when a whole record was read. A missing, empty or damaged value
// leaves `block` as it was.
bool ReadDataBlock(TbvLCDataBlock& block);

// Stores `block` with a fresh salt, first setting firstStartedAt to now when it is unset. A failed store logs
// the warning "Error writing \"Data\" to registry"; the result says whether it was stored.
bool WriteDataBlock(TbvLCDataBlock& block);

// Start-up's load: the stored record, or a zero block when "Data" is unreadable. With no "Data" at
// all a zero block (firstStartedAt = now) is stored at once and returned.
TbvLCDataBlock LoadStoredDataBlock();

// Deletes the settings a new user starts without: "FollowDarkMode", "ForceDarkMode" and "LanguageID"
// under Settings, "UpdateCheck", "UpdateInfo" and "UpdateInfoVersion" under Last.
void ResetSettings();

} // namespace bvlc
