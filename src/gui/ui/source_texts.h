#pragma once

#include "core/settings/interface_language.h"

#include <QStringView>

namespace bvlc {

// The link's tooltip line that says where a link read from a file stands there.
struct SourceTexts {
    QStringView fileHint; // %1: the file, %2: the line, %3: the column
};

const SourceTexts& sourceTextsFor(InterfaceLanguage language);

} // namespace bvlc
