#include "core/settings/app_data_path.h"

#include "core/platform/data_folder.h"
#include "core/settings/registry.h"
#include "core/settings/registry_keys.h"

#include <utility>

namespace bvlc {

std::string PrepareAppDataPath() {
    AppDataPathCreation creation = CreateAppDataPath();
    if (creation.wasMissing) {
        RegWriteString(reg::LastKey, "AppDataPath", creation.appDataPath);
        RegWriteBool(reg::LastKey, "ForceDirectories", creation.created);
    }
    return std::move(creation.appDataPath);
}

} // namespace bvlc
