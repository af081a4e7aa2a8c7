#pragma once

#include "core/settings/interface_language.h"

#include <QStringView>

namespace bvlc {

// The words of File → Export report… in both languages.
struct ReportTexts {
    QStringView action;     // the File menu's command
    QStringView caption;    // its dialog's title
    QStringView htmlFilter; // the file dialog's filters, one per format
    QStringView markdownFilter;
    QStringView junitFilter;
};

const ReportTexts& reportTextsFor(InterfaceLanguage language);

} // namespace bvlc
