#include "core/settings/app_data_path.h"

#include "core/platform/data_folder.h"
#include "core/settings/registry.h"
#include "core/settings/registry_keys.h"

#include <utility>

namespace bvlc {

std::string prepareAppDataPath() {
    AppDataPathCreation creation = createAppDataPath();
    if (creation.wasMissing) {
        regWriteString(reg::LastKey, reg::last::AppDataPath, creation.appDataPath);
        regWriteBool(reg::LastKey, reg::last::ForceDirectories, creation.created);
    }
    return std::move(creation.appDataPath);
}

} // namespace bvlc
