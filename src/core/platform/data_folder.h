#pragma once

#include <string>
#include <string_view>

namespace bvlc {

// The folder for the program's shared data: $XDG_DATA_HOME, default ~/.local/share. empty when
// neither that nor a home folder is known.
std::string getAppDataFolder();

// The program's data folder inside `appDataFolder`: that + "/Brantevo/BvLC/", always ending in
// a separator. empty when `appDataFolder` is empty (no folder is known, so none is used).
std::string appDataPathIn(std::string_view appDataFolder);

// What making AppDataPath found and did.
struct AppDataPathCreation {
    std::string appDataPath; // whether or not it could be made: later writers cope with a missing one
    bool wasMissing = false; // it did not exist, so making it was tried
    bool created = false;    // it was missing and now exists
};

// Builds AppDataPath from getAppDataFolder() and, when that folder does not exist yet, creates it
// with every missing parent. The settings store records the attempt (core/settings/app_data_path.h).
AppDataPathCreation createAppDataPath();

// The local copy of the update-info file, inside AppDataPath.
inline constexpr std::string_view UpdateFileName = "LCupdates.cdb";

// Where the local copy lives: inside `appDataPath`, or empty when no data folder is known, so that
// nothing lands in the current directory.
std::string updateFilePathIn(std::string_view appDataPath);

} // namespace bvlc
