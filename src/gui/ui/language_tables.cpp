#include "gui/ui/language_tables.h"

#include "core/platform/maker_site.h"

namespace bvlc {

namespace {

constexpr MainWindowTexts German{
    {u"Internet verfügbar", u"Internet nicht verfügbar", u"Verbindungs-Timeout", u"Link ist OK",
     u"Link ist tot", u"Server-Fehler", u"Status-Erkennung wird unterstützt",
     u"Status-Erkennung wird nicht unterstützt", u"Status-Erkennung unbekannt"},
    {u"&Datei", u"&Schließen", u"&Bearbeiten", u"&Kopieren", u"&Einfügen", u"&Ausschneiden", u"&Löschen",
     u"Link ö&ffnen", u"&Links überprüfen", u"&Einstellungen", u"&Optionen", u"&Hilfe", u"&Über",
     u"Drag & Drop Web-Links", u"oder Copy & Paste Web-Links"},
};

constexpr MainWindowTexts English{
    {u"Internet available", u"Internet not available", u"Connection timed out", u"Link is OK",
     u"Link is dead", u"Server error", u"Status detection supported", u"Status detection not supported",
     u"Status detection unknown"},
    {u"&File", u"&Close", u"&Edit", u"&Copy", u"&Paste", u"Cu&t", u"&Delete", u"&Open link", u"&Check links",
     u"&Settings", u"&Preferences", u"&Help", u"&About", u"Drag & Drop web links",
     u"or Copy & Paste web links"},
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
    u"&Neue Liste",
    u"Ergebnisse e&xportieren…",
    u"&Rückgängig",
    u"&Wiederholen",
    u"&Tote Links auswählen",
    u"&Nicht-OK-Links auswählen",
    u"T&ote Links entfernen",
    u"OK-Links ko&pieren",
    u"A&nhalten (Esc)",
    u"Wird angehalten…",
    u"Der geprüften Zeile &folgen",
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
    u"&New list",
    u"E&xport results…",
    u"&Undo",
    u"&Redo",
    u"Select dead &links",
    u"Select &not-OK links",
    u"Re&move dead links",
    u"Cop&y OK links",
    u"S&top (Esc)",
    u"Stopping…",
    u"Follow the &row being checked",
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

// ---- the status column's words, the summary and the window's remaining texts

namespace {

#ifdef Q_OS_WIN
constexpr QStringView FollowDarkModeGerman = u"Dem Dunkelmodus von Windows folgen";
constexpr QStringView FollowDarkModeEnglish = u"Follow Windows dark mode setting";
#else
constexpr QStringView FollowDarkModeGerman = u"Dem Dunkelmodus des Systems folgen";
constexpr QStringView FollowDarkModeEnglish = u"Follow the system's dark mode";
#endif

constexpr WindowWordTexts GermanWords{u"Zu viele Anfragen \u2013 später erneut prüfen",
                                      u"Alles &markieren",
                                      u"Immer im &Vordergrund",
                                      u"   %1 Links",
                                      u"Freeware von %1",
                                      FollowDarkModeGerman,
                                      u"Dunkelmodus",
                                      u"Zeitlimit",
                                      u"Danksagung",
                                      u"Lizenz:",
                                      u"Quellcode:"};
constexpr WindowWordTexts EnglishWords{u"rate limited \u2014 try later",
                                       u"Select &all",
                                       u"Stay on &top",
                                       u"   %1 links",
                                       u"Freeware by %1",
                                       FollowDarkModeEnglish,
                                       u"Dark mode",
                                       u"Timeout",
                                       u"Credits",
                                       u"License:",
                                       u"Source code:"};

constexpr SummaryWordTexts GermanSummary{u"OK", u"tot", u"Fehler", u"später prüfen", u"ungeprüft"};

constexpr HostWaitTexts GermanHostWaits{u"wartet auf Host \u2014 %1 s",
                                        u"Wiederholung %1 von %2",
                                        u"%1 / %2, %3 wartend",
                                        u"Auf drosselnden Host warten bis zu",
                                        u"Wiederholungen",
                                        u"Pause pro Host",
                                        u"s"};
constexpr HostWaitTexts EnglishHostWaits{u"waiting for host \u2014 %1 s",
                                         u"retry %1 of %2",
                                         u"%1 / %2, %3 waiting",
                                         u"Wait for a throttling host up to",
                                         u"Retries",
                                         u"Pause per host",
                                         u"s"};

} // namespace

const HostWaitTexts& HostWaitTextsFor(TInterfaceLanguage language) {
    return IsGerman(language) ? GermanHostWaits : EnglishHostWaits;
}

const WindowWordTexts& WindowWordTextsFor(TInterfaceLanguage language) {
    return IsGerman(language) ? GermanWords : EnglishWords;
}

const SummaryWordTexts& GermanSummaryWords() {
    return GermanSummary;
}

QStringView GermanStatusMeaning(TStatusMeaning meaning) {
    switch (meaning) {
    case TStatusMeaning::Ok:
        return u"OK";
    case TStatusMeaning::Dead:
        return u"tot";
    case TStatusMeaning::ServerError:
        return u"Server-Fehler";
    case TStatusMeaning::TimedOut:
        return u"Zeitüberschreitung";
    case TStatusMeaning::ConnectionRefused:
        return u"Verbindung abgelehnt";
    case TStatusMeaning::HostNotFound:
        return u"Host nicht gefunden";
    case TStatusMeaning::TlsCertificate:
        return u"TLS: Zertifikat nicht vertrauenswürdig";
    case TStatusMeaning::TlsFailure:
        return u"TLS: sichere Verbindung gescheitert";
    case TStatusMeaning::TooManyRedirects:
        return u"zu viele Weiterleitungen";
    case TStatusMeaning::ConnectionFailed:
        return u"Verbindung gescheitert";
    case TStatusMeaning::ConnectionClosed:
        return u"Verbindung abgebrochen";
    case TStatusMeaning::BadAnswer:
        return u"ungültige Antwort";
    case TStatusMeaning::TryLater:
        return u"später prüfen";
    case TStatusMeaning::Unchecked:
        return u"ungeprüft";
    case TStatusMeaning::InvalidLink:
        return u"kein gültiger Link";
    case TStatusMeaning::Unavailable:
        return u"nicht verfügbar";
    case TStatusMeaning::Blocked:
        return u"blockiert";
    case TStatusMeaning::Suspect:
        return u"verdächtig";
    case TStatusMeaning::UnknownStatus:
        break;
    }
    return u"unbekannter Status";
}

} // namespace bvlc
