#include "gui/ui/intake_texts.h"

#include "gui/ui/language_tables.h"

namespace bvlc {

namespace {

const IntakeTexts English{
    u"&Add links from a file\u2026",
    u"Text and link lists (*.txt *.csv *.htm *.html *.bvlist);;All files (*)",
};

const IntakeTexts German{
    u"Links aus &Datei hinzuf\u00fcgen\u2026",
    u"Texte und Linklisten (*.txt *.csv *.htm *.html *.bvlist);;Alle Dateien (*)",
};

} // namespace

const IntakeTexts& intakeTextsFor(InterfaceLanguage language) {
    return isGerman(language) ? German : English;
}

} // namespace bvlc
