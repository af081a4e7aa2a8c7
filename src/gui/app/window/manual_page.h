#pragma once

#include "core/settings/interface_language.h"

#include <QString>
#include <QUrl>
#include <QWidget>

namespace bvlc {

// The manual built into the program, so that it is there without a manual-page viewer: the same
// sections as the README's part on the desktop program, in the window's language.
QString manualPagePath(InterfaceLanguage language);

// The page Help → Manual shows: an HTML manual installed in the data folders' doc/<package>/
// (the package puts one there, a distribution may put a fuller one), else the built-in one.
QUrl manualPageUrl(InterfaceLanguage language);

// Help → Manual: the page in a window of its own, its links to the web opened in the browser.
void showManualPage(QWidget& window, const QString& caption, InterfaceLanguage language);

} // namespace bvlc
