#include "core/settings/app_dark_mode.h"

#include "core/settings/registry.h"

namespace bvlc {

std::optional<bool> readHiveAppDarkMode() {
    const auto appsUseLightTheme = regReadDword(PersonalizeKey, "AppsUseLightTheme");
    if (!appsUseLightTheme)
        return std::nullopt;
    return *appsUseLightTheme == 0;
}

} // namespace bvlc
