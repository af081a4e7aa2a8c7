#include "gui/ui/language_tables.h"

#include "core/platform/maker_site.h"

namespace bvlc {

namespace {

// The German pop-up items read exactly as their main-menu twins.
constexpr MainWindowTexts German{
    {u"Internet verfügbar", u"Internet nicht verfügbar", u"Verbindungs-Timeout", u"Link ist OK",
     u"Link ist tot", u"Server-Fehler", u"Status-Erkennung wird unterstützt",
     u"Status-Erkennung wird nicht unterstützt", u"Status-Erkennung unbekannt"},
    {u"Datei",
     u"Schließen",
     u"Bearbeiten",
     u"Kopieren",
     u"Einfügen",
     u"Ausschneiden",
     u"Löschen",
     u"Link öffnen",
     u"Links überprüfen",
     u"Einstellungen",
     u"Optionen",
     u"Hilfe",
     u"Über",
     u"Kopieren",
     u"Einfügen",
     u"Ausschneiden",
     u"Löschen",
     u"Link öffnen",
     u"Drag & Drop Web-Links",
     u"oder Copy & Paste Web-Links"},
};

constexpr MainWindowTexts English{
    {u"Internet available", u"Internet not available", u"Connection timed out", u"Link is OK",
     u"Link is dead", u"Server error", u"Status detection supported", u"Status detection not supported",
     u"Status detection unknown"},
    {u"File",
     u"Close",
     u"Edit",
     u"Copy",
     u"Paste",
     u"Cut",
     u"Delete",
     u"Open link",
     u"Check links",
     u"Settings",
     u"Preferences",
     u"Help",
     u"About",
     u"Copy",
     u"Paste",
     u"Cut",
     u"Delete",
     u"Open link",
     u"Drag & Drop web links",
     u"or Copy & Paste web links"},
};

constexpr PreferencesTexts GermanPreferences{u"Optionen", u"OK", u"Abbrechen", u"Sprache"};
constexpr PreferencesTexts EnglishPreferences{u"Preferences", u"OK", u"Cancel", u"Language"};

constexpr LicenseTexts GermanLicense{u"Lizenz-Vereinbarung", u"Sprache", u"Akzeptieren", u"Ablehnen",
                                     u":/license/license_de.html"};
constexpr LicenseTexts EnglishLicense{u"License agreement", u"Language", u"Accept", u"Cancel",
                                      u":/license/license_en.html"};

constexpr AboutTexts GermanAbout{u"Über", MakerHomePageGerman};
constexpr AboutTexts EnglishAbout{u"About", MakerHomePageEnglish};

} // namespace

const MainWindowTexts& MainWindowTextsFor(int language) {
    return IsGerman(language) ? German : English;
}

const PreferencesTexts& PreferencesTextsFor(int language) {
    return IsGerman(language) ? GermanPreferences : EnglishPreferences;
}

const AboutTexts& AboutTextsFor(int language) {
    return IsGerman(language) ? GermanAbout : EnglishAbout;
}

const LicenseTexts& LicenseTextsForItem(int languageItem) {
    return languageItem == 0 ? GermanLicense : EnglishLicense;
}

} // namespace bvlc
