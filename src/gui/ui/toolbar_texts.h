#pragma once

#include "core/settings/interface_language.h"

#include <QStringView>

namespace bvlc {

// The View menu's words.
struct ToolbarTexts {
    QStringView view;
    QStringView toolbar;
};

const ToolbarTexts& toolbarTextsFor(InterfaceLanguage language);

} // namespace bvlc
