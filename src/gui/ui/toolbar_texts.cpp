#include "gui/ui/toolbar_texts.h"

#include "gui/ui/language_tables.h"

namespace bvlc {

namespace {

const ToolbarTexts English{u"&View", u"&Toolbar"};
const ToolbarTexts German{u"&Ansicht", u"&Werkzeugleiste"};

} // namespace

const ToolbarTexts& toolbarTextsFor(InterfaceLanguage language) {
    return isGerman(language) ? German : English;
}

} // namespace bvlc
