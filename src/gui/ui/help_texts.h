#pragma once

#include "core/settings/interface_language.h"

#include <QStringView>

namespace bvlc {

// The Help menu's words beyond About.
struct HelpTexts {
    QStringView keyboardShortcuts; // the menu item
    QStringView shortcutsCaption;  // the list's window title
    QStringView commandHeader;
    QStringView keysHeader;
};

const HelpTexts& helpTextsFor(InterfaceLanguage language);

} // namespace bvlc
