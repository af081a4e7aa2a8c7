#pragma once

#include "core/settings/interface_language.h"

#include <QStringView>

namespace bvlc {

// The window's words for taking links in from files chosen in a dialog, as a drop takes them.
struct IntakeTexts {
    QStringView addFromFile;
    QStringView addFromFileFilter; // the dialog's file types, ";;" between them
};

const IntakeTexts& intakeTextsFor(InterfaceLanguage language);

} // namespace bvlc
