#include "gui/ui/language_tables.h"

#include "core/platform/maker_site.h"

namespace bvlc {

namespace {

constexpr MainWindowTexts German{
    {u"Internet verfügbar", u"Internet nicht verfügbar", u"Verbindungs-Timeout", u"Link ist OK",
     u"Link ist tot", u"Server-Fehler", u"Status-Erkennung wird unterstützt",
     u"Status-Erkennung wird nicht unterstützt", u"Status-Erkennung unbekannt"},
    {u"Datei", u"Schließen", u"Bearbeiten", u"Kopieren", u"Einfügen", u"Ausschneiden", u"Löschen",
     u"Link öffnen", u"Links überprüfen", u"Einstellungen", u"Optionen", u"Hilfe", u"Über",
     u"Drag & Drop Web-Links", u"oder Copy & Paste Web-Links"},
};

constexpr MainWindowTexts English{
    {u"Internet available", u"Internet not available", u"Connection timed out", u"Link is OK",
     u"Link is dead", u"Server error", u"Status detection supported", u"Status detection not supported",
     u"Status detection unknown"},
    {u"File", u"Close", u"Edit", u"Copy", u"Paste", u"Cut", u"Delete", u"Open link", u"Check links",
     u"Settings", u"Preferences", u"Help", u"About", u"Drag & Drop web links", u"or Copy & Paste web links"},
};

constexpr PreferencesTexts GermanPreferences{
    u"Optionen", u"OK", u"Abbrechen", u"Sprache", u"Gleichzeitig geprüfte Links", u"davon pro Host"};
constexpr PreferencesTexts EnglishPreferences{u"Preferences",           u"OK",      u"Cancel", u"Language",
                                              u"Links checked at once", u"per host"};

constexpr LicenseTexts GermanLicense{u"Lizenz-Vereinbarung", u"Sprache", u"Akzeptieren", u"Ablehnen",
                                     u":/license/license_de.html"};
constexpr LicenseTexts EnglishLicense{u"License agreement", u"Language", u"Accept", u"Decline",
                                      u":/license/license_en.html"};

constexpr AboutTexts GermanAbout{u"Über", MakerHomePageGerman};
constexpr AboutTexts EnglishAbout{u"About", MakerHomePageEnglish};

} // namespace

const MainWindowTexts& MainWindowTextsFor(TInterfaceLanguage language) {
    return IsGerman(language) ? German : English;
}

const PreferencesTexts& PreferencesTextsFor(TInterfaceLanguage language) {
    return IsGerman(language) ? GermanPreferences : EnglishPreferences;
}

const AboutTexts& AboutTextsFor(TInterfaceLanguage language) {
    return IsGerman(language) ? GermanAbout : EnglishAbout;
}

const LicenseTexts& LicenseTextsFor(TInterfaceLanguage language) {
    return IsGerman(language) ? GermanLicense : EnglishLicense;
}

// ---- the window as a workplace

namespace {

constexpr WorkplaceTexts GermanWorkplace{
    u"Neue Liste",
    u"Ergebnisse exportieren…",
    u"Rückgängig",
    u"Wiederholen",
    u"Tote Links auswählen",
    u"Nicht-OK-Links auswählen",
    u"Tote Links entfernen",
    u"OK-Links kopieren",
    u"Anhalten (Esc)",
    u"Wird angehalten…",
    u"Der geprüften Zeile folgen",
    u"Alle",
    u"Nicht OK",
    u"OK",
    u"Ungeprüft",
    u"Links filtern",
    u"Ergebnisse exportieren",
    u"CSV-Dateien (*.csv)",
    u"JSON-Lines-Dateien (*.jsonl)",
    u"Die Ergebnisse konnten nicht exportiert werden.",
    u"Gespeicherte Linkliste",
    u"Die gespeicherte Linkliste war beschädigt. Die Liste beginnt leer; die Datei liegt jetzt unter\n%1",
    u"Die gespeicherte Linkliste stammt von einer neueren Programmversion. Die Liste beginnt leer; die "
    u"Datei liegt jetzt unter\n%1",
    u"Die gespeicherte Linkliste %1 ist nicht lesbar und konnte nicht beiseitegelegt werden: %2",
};

constexpr WorkplaceTexts EnglishWorkplace{
    u"New list",
    u"Export results…",
    u"Undo",
    u"Redo",
    u"Select dead links",
    u"Select not-OK links",
    u"Remove dead links",
    u"Copy OK links",
    u"Stop (Esc)",
    u"Stopping…",
    u"Follow the row being checked",
    u"All",
    u"Not OK",
    u"OK",
    u"Unchecked",
    u"Filter links",
    u"Export results",
    u"CSV files (*.csv)",
    u"JSON Lines files (*.jsonl)",
    u"The results could not be exported.",
    u"Kept link list",
    u"The kept link list was damaged. The list starts empty; the file is now at\n%1",
    u"The kept link list comes from a newer version of the program. The list starts empty; the file "
    u"is now at\n%1",
    u"The kept link list %1 cannot be read and could not be set aside: %2",
};

} // namespace

const WorkplaceTexts& WorkplaceTextsFor(TInterfaceLanguage language) {
    return IsGerman(language) ? GermanWorkplace : EnglishWorkplace;
}

} // namespace bvlc
