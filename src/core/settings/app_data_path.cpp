#include "core/settings/app_data_path.h"

#include "core/platform/data_folder.h"
#include "core/settings/registry.h"
#include "core/settings/registry_keys.h"

#include <utility>

namespace bvlc {

std::string prepareAppDataPath() {
    AppDataPathCreation creation = createAppDataPath();
    if (creation.wasMissing) {
        regWriteString(reg::LastKey, "AppDataPath", creation.appDataPath);
        regWriteBool(reg::LastKey, "ForceDirectories", creation.created);
    }
    return std::move(creation.appDataPath);
}

} // namespace bvlc
