#pragma once

#include "core/settings/data_block.h"
#include "core/update/rule_pack_store.h"
#include "core/update/update_download.h"

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>

namespace bvlc {

// What the update check needs from the main window and the program.
struct UpdateCheckSettings {
    std::string url;                  // the update-info address
    std::filesystem::path updateFile; // the local copy; empty without a data folder
    std::uint32_t appVersion = 0;     // AppFileVersionID
    std::function<bool()> german;     // CurrentLanguage is German
    DateTimeClock now;                // local time as DateTime
    UpdateDownloader download;
    std::function<double()> readPictureScheduledAt; // DataBlock.pictureScheduledAt
    std::function<void(double)>
        storePictureScheduledAt;          // sets DataBlock.pictureScheduledAt and writes the block
    std::function<int()> statusBarHeight; // bottom margin of the picture
    // The rule pack fetched with the day's update info; with an empty url or file none is fetched.
    std::string rulePackUrl;
    std::filesystem::path rulePackFile; // the kept pack in the data folder
    Ed25519Key rulePackKey{};
    // The picture's delay, and how often a due announcement looks whether the picture has gone.
    std::chrono::milliseconds tickInterval{1000};
};

// The program's settings: the configured address, the network layer, the clock and the window's
// data block (`dataBlock`, which must outlive the check), stored again whenever pictureScheduledAt changes.
UpdateCheckSettings defaultUpdateCheckSettings(std::filesystem::path updateFile, std::uint32_t appVersion,
                                               DataBlock& dataBlock, std::function<bool()> german,
                                               std::function<int()> statusBarHeight);

} // namespace bvlc
