#pragma once

// Which colour style the window uses: the system's light or dark app mode when the user follows
// it, otherwise the dark style only when the user forces it.
namespace bvlc {

enum class ThemeStyle { Light, Dark };

struct ThemeSettings {
    bool followDarkMode = false;
    bool forceDarkMode = false;
};

ThemeStyle chooseThemeStyle(const ThemeSettings& settings, bool systemDarkMode);

} // namespace bvlc
