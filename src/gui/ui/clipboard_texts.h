#pragma once

#include "core/settings/interface_language.h"

#include <QStringView>

namespace bvlc {

struct ClipboardTexts {
    QStringView watch;  // the Settings menu's switch
    QStringView copied; // "Copied: %1" around the intake counts
};

const ClipboardTexts& clipboardTextsFor(InterfaceLanguage language);

} // namespace bvlc
