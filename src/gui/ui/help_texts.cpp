#include "gui/ui/help_texts.h"

#include "gui/ui/language_tables.h"

namespace bvlc {

namespace {

const HelpTexts English{
    u"&Keyboard shortcuts",
    u"Keyboard shortcuts",
    u"Command",
    u"Keys",
};

const HelpTexts German{
    u"&Tastenkürzel",
    u"Tastenkürzel",
    u"Befehl",
    u"Tasten",
};

} // namespace

const HelpTexts& helpTextsFor(InterfaceLanguage language) {
    return isGerman(language) ? German : English;
}

} // namespace bvlc
