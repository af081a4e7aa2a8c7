#pragma once

#include <string>
#include <string_view>

namespace bvlc {

// The folder for the program's shared data: $XDG_DATA_HOME, default ~/.local/share. Empty when
// neither that nor a home folder is known.
std::string GetAppDataFolder();

// The program's data folder inside `appDataFolder`: that + "/Brantevo/BvLC/", always ending in
// a separator. Empty when `appDataFolder` is empty (no folder is known, so none is used).
std::string AppDataPathIn(std::string_view appDataFolder);

// Builds AppDataPath from GetAppDataFolder(). When that folder does not exist yet, creates it with
// every missing parent and records the attempt under the Last key: "AppDataPath" (string) and
// "ForceDirectories" (whether the folder could be made). Nothing is written when it exists.
// Returns AppDataPath, whether or not it could be created (later writers cope with a missing one).
std::string PrepareAppDataPath();

// The local copy of the update-info file, inside AppDataPath.
inline constexpr std::string_view UpdateFileName = "LCupdates.cdb";

// Where the local copy lives: inside `appDataPath`, or empty when no data folder is known, so that
// nothing lands in the current directory.
std::string UpdateFilePathIn(std::string_view appDataPath);

} // namespace bvlc
