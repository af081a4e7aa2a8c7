#include "core/platform/app_dark_mode.h"

#include "core/settings/registry.h"

namespace bvlc {

std::optional<bool> ReadHiveAppDarkMode() {
    constexpr std::string_view appsUseLightTheme = "AppsUseLightTheme";
    if (!RegValueExists(PersonalizeKey, appsUseLightTheme))
        return std::nullopt;
    return RegReadInteger(PersonalizeKey, appsUseLightTheme) == 0;
}

} // namespace bvlc
