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
    QStringView manual;        // the menu item
    QStringView manualCaption; // the page's window title
};

const HelpTexts& helpTextsFor(InterfaceLanguage language);

} // namespace bvlc
