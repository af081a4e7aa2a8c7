/*
 * Picks the window style from flags passed in; forceDarkMode is ignored while followDarkMode is
 * set.
 */
#include "core/settings/theme_choice.h"

namespace bvlc {

ThemeStyle chooseThemeStyle(const ThemeSettings& settings, bool systemDarkMode) {
    const bool dark = settings.followDarkMode ? systemDarkMode : settings.forceDarkMode;
    return dark ? ThemeStyle::Dark : ThemeStyle::Light;
}

} // namespace bvlc
