#include "gui/ui/help_texts.h"

#include "gui/ui/language_tables.h"

namespace bvlc {

namespace {

const HelpTexts English{
    u"&Keyboard shortcuts",
    u"Keyboard shortcuts",
    u"Command",
    u"Keys",
    u"&Manual",
    u"Brantevo Link Checker: the manual",
};

const HelpTexts German{
    u"&Tastenkürzel", u"Tastenkürzel", u"Befehl",
    u"Tasten",        u"&Handbuch",    u"Brantevo Link Checker: das Handbuch",
};

} // namespace

const HelpTexts& helpTextsFor(InterfaceLanguage language) {
    return isGerman(language) ? German : English;
}

} // namespace bvlc
