#include "gui/ui/desktop_texts.h"

#include "gui/ui/language_tables.h"

namespace bvlc {

namespace {

constexpr DesktopTexts German{
    u"&Beenden",
    u"   %1 von %2 Links angezeigt",
    u"Fehler",
    u"%1 tote Links entfernt \u2013 %2 holt sie zurück",
    u"1 toter Link entfernt \u2013 %2 holt ihn zurück",
    u"%1 Links kopiert",
    u"1 Link kopiert",
    u"Keine Links kopiert",
    u"%1: %2",
    u"%1 Dateien: %2",
    u"Link öffnen",
    u"Für den Link wurde kein Web-Browser gefunden:\n%1",
    u"Die Ergebnisse konnten nicht nach\n%1\nexportiert werden: %2",
    u"Nummer",
    u"Host",
    u"Link",
    u"Status",
    u"Grund",
};

constexpr DesktopTexts English{
    u"&Quit",
    u"   %1 of %2 links shown",
    u"error",
    u"%1 dead links removed \u2014 %2 brings them back",
    u"1 dead link removed \u2014 %2 brings it back",
    u"%1 links copied",
    u"1 link copied",
    u"No links copied",
    u"%1: %2",
    u"%1 files: %2",
    u"Open link",
    u"No web browser could be found for the link:\n%1",
    u"The results could not be exported to\n%1\n%2",
    u"Number",
    u"Host",
    u"Link",
    u"Status",
    u"Reason",
};

} // namespace

const DesktopTexts& desktopTextsFor(InterfaceLanguage language) {
    return isGerman(language) ? German : English;
}

QLocale localeFor(InterfaceLanguage language) {
    return isGerman(language) ? QLocale(QLocale::German, QLocale::Germany)
                              : QLocale(QLocale::English, QLocale::UnitedStates);
}

} // namespace bvlc
