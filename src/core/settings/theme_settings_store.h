#pragma once

#include "core/settings/theme_choice.h"

namespace bvlc {

// "FollowDarkMode" and "ForceDarkMode", read afresh from the Settings key on every call.
ThemeSettings readThemeSettings();

} // namespace bvlc
