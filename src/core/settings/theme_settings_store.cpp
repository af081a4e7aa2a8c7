#include "core/settings/theme_settings_store.h"

#include "core/settings/settings_table.h"

namespace bvlc {

ThemeSettings ReadThemeSettings() {
    return {ReadSetting(setting::FollowDarkMode), ReadSetting(setting::ForceDarkMode)};
}

} // namespace bvlc
