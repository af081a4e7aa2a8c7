#pragma once

#include "core/update/update_download.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>

namespace bvlc {

// What the update check needs from the main window and the program.
struct TUpdateCheckSettings {
    std::string url;                  // the update-info address
    std::filesystem::path updateFile; // UpdateFileFilename, the local copy
    std::uint32_t appVersion = 0;     // AppFileVersionID
    std::function<bool()> german;     // CurrentLanguage is German
    DateTimeClock now;                // local time as TDateTime
    UpdateDownloader download;
    std::function<double()> readDate2;      // DataBlock.Date2
    std::function<void(double)> storeDate2; // sets DataBlock.Date2 and writes the block
    std::function<int()> statusBarHeight;   // bottom margin of the picture
};

// The program's settings: the configured address, the network layer, the clock and the data
// block in the registry.
TUpdateCheckSettings DefaultUpdateCheckSettings(std::filesystem::path updateFile, std::uint32_t appVersion,
                                                std::function<bool()> german,
                                                std::function<int()> statusBarHeight);

} // namespace bvlc
