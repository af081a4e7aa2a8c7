#include "core/platform/data_folder.h"

#include "core/platform/xdg_dirs.h"
#include "core/settings/registry.h"
#include "core/settings/registry_keys.h"

#include <filesystem>
#include <system_error>

namespace bvlc {

std::string GetAppDataFolder() {
    return XdgDataHome().string();
}

std::string AppDataPathIn(std::string_view appDataFolder) {
    if (appDataFolder.empty()) {
        return {};
    }
    std::string path(appDataFolder);
    if (path.back() != '/') {
        path += '/';
    }
    return path + "Brantevo/BvLC/";
}

std::string UpdateFilePathIn(std::string_view appDataPath) {
    if (appDataPath.empty()) {
        return {};
    }
    return std::string(appDataPath) + std::string(UpdateFileName);
}

std::string PrepareAppDataPath() {
    std::string appDataPath = AppDataPathIn(GetAppDataFolder());
    std::error_code error;
    if (!appDataPath.empty() && std::filesystem::is_directory(appDataPath, error)) {
        return appDataPath;
    }
    bool created = false;
    if (!appDataPath.empty()) {
        std::filesystem::create_directories(appDataPath, error);
        created = !error && std::filesystem::is_directory(appDataPath, error);
    }
    RegWriteString(reg::LastKey, "AppDataPath", appDataPath);
    RegWriteBool(reg::LastKey, "ForceDirectories", created);
    return appDataPath;
}

} // namespace bvlc
