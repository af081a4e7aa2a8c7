#pragma once

#include "core/settings/interface_language.h"

// Qt's own texts (file dialogs, message-box buttons, the standard pop-up menus of text fields and
// the names of keys in menus) in the interface language, from the system's Qt translation files.
namespace bvlc {

// Installs the translation for `language` in the application, replacing the one installed before;
// English needs none. False when the system has no translation file for it: Qt's texts then stay
// English, and everything else works as before.
bool useQtTranslation(InterfaceLanguage language);

} // namespace bvlc
