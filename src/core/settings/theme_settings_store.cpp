/*
 * Fills ThemeSettings from the settings table, whose defaults stand in for missing values.
 */
#include "core/settings/theme_settings_store.h"

#include "core/settings/settings_table.h"

namespace bvlc {

ThemeSettings readThemeSettings() {
    return {readSetting(setting::FollowDarkMode), readSetting(setting::ForceDarkMode)};
}

} // namespace bvlc
