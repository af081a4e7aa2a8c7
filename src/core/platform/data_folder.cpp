/*
 * Builds the paths of the program's data folder and update file by joining strings, and makes the
 * folder on request. An empty string means that no folder is known; it passes through both joining
 * steps unchanged, so the fixed parts are never used as a relative path.
 */
#include "core/platform/data_folder.h"

#include "core/platform/xdg_dirs.h"

#include <filesystem>
#include <system_error>

namespace bvlc {

std::string getAppDataFolder() {
    return xdgDataHome().string();
}

std::string appDataPathIn(std::string_view appDataFolder) {
    if (appDataFolder.empty()) {
        return {};
    }
    std::string path(appDataFolder);
    if (path.back() != '/') {
        path += '/';
    }
    return path + "Brantevo/BvLC/";
}

std::string updateFilePathIn(std::string_view appDataPath) {
    if (appDataPath.empty()) {
        return {};
    }
    return std::string(appDataPath) + std::string(UpdateFileName);
}

AppDataPathCreation createAppDataPath() {
    AppDataPathCreation creation;
    creation.appDataPath = appDataPathIn(getAppDataFolder());
    std::error_code error;
    if (!creation.appDataPath.empty() && std::filesystem::is_directory(creation.appDataPath, error)) {
        return creation;
    }
    creation.wasMissing = true;
    if (!creation.appDataPath.empty()) {
        std::filesystem::create_directories(creation.appDataPath, error);
        // The result of create_directories is false also for a folder that is already there, so
        // the error code and a fresh look at the disk decide instead.
        creation.created = !error && std::filesystem::is_directory(creation.appDataPath, error);
    }
    return creation;
}

} // namespace bvlc
