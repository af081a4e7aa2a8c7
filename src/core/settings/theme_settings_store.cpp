#include "core/settings/theme_settings_store.h"

#include "core/settings/registry.h"
#include "core/settings/registry_keys.h"

namespace bvlc {

ThemeSettings ReadThemeSettings() {
    return {RegReadBool(reg::SettingsKey, "FollowDarkMode"), RegReadBool(reg::SettingsKey, "ForceDarkMode")};
}

} // namespace bvlc
