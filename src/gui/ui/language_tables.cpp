#include "gui/ui/language_tables.h"

#include "core/platform/maker_site.h"

#include <array>
#include <utility>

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

constexpr PreferencesTexts GermanPreferences{u"Optionen",
                                             u"OK",
                                             u"Abbrechen",
                                             u"Sprache",
                                             u"Gleichzeitig geprüfte Links",
                                             u"davon pro Host",
                                             u"Links nicht ins lokale Netz folgen"};
constexpr PreferencesTexts EnglishPreferences{u"Preferences",
                                              u"OK",
                                              u"Cancel",
                                              u"Language",
                                              u"Links checked at once",
                                              u"per host",
                                              u"Don't follow links into the local network"};

constexpr LicenseTexts GermanLicense{u"Lizenz-Vereinbarung", u"Sprache", u"Akzeptieren", u"Ablehnen",
                                     u":/license/license_de.html"};
constexpr LicenseTexts EnglishLicense{u"License agreement", u"Language", u"Accept", u"Decline",
                                      u":/license/license_en.html"};

constexpr AboutTexts GermanAbout{u"Über", MakerHomePageGerman};
constexpr AboutTexts EnglishAbout{u"About", MakerHomePageEnglish};

} // namespace

const MainWindowTexts& mainWindowTextsFor(InterfaceLanguage language) {
    return isGerman(language) ? German : English;
}

const PreferencesTexts& preferencesTextsFor(InterfaceLanguage language) {
    return isGerman(language) ? GermanPreferences : EnglishPreferences;
}

const AboutTexts& aboutTextsFor(InterfaceLanguage language) {
    return isGerman(language) ? GermanAbout : EnglishAbout;
}

const LicenseTexts& licenseTextsFor(InterfaceLanguage language) {
    return isGerman(language) ? GermanLicense : EnglishLicense;
}

// ---- the window as a workplace

namespace {

constexpr WorkplaceTexts GermanWorkplace{
    u"&Neue Liste",
    u"Ergebnisse e&xportieren…",
    u"&Rückgängig",
    u"Wieder&herstellen", // as Qt's own menus say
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
    u"%1 gibt es schon. Ersetzen?",
    u"Gespeicherte Linkliste",
    u"Die gespeicherte Linkliste war beschädigt. Die Liste beginnt leer; die Datei liegt jetzt unter\n%1",
    u"Die gespeicherte Linkliste stammt von einer neueren Programmversion. Die Liste beginnt leer; die "
    u"Datei liegt jetzt unter\n%1",
    u"Die gespeicherte Linkliste %1 ist nicht lesbar und konnte nicht beiseitegelegt werden: %2",
    u"Die Liste konnte nicht unter %1 gespeichert werden: %2",
    u"Jetzt exportieren?",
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
    u"%1 already exists. Replace it?",
    u"Kept link list",
    u"The kept link list was damaged. The list starts empty; the file is now at\n%1",
    u"The kept link list comes from a newer version of the program. The list starts empty; the file "
    u"is now at\n%1",
    u"The kept link list %1 cannot be read and could not be set aside: %2",
    u"The list could not be saved to %1: %2",
    u"Export it now?",
};

} // namespace

const WorkplaceTexts& workplaceTextsFor(InterfaceLanguage language) {
    return isGerman(language) ? GermanWorkplace : EnglishWorkplace;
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
                                      u"Alles aus&wählen", // Qt's words; its A is taken by Ausschneiden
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

constexpr SummaryWordTexts GermanSummary{
    u"OK", u"tot", u"Fehler", u"später prüfen", u"ungeprüft", u"nicht verfügbar", u"verdächtig"};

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

const HostWaitTexts& hostWaitTextsFor(InterfaceLanguage language) {
    return isGerman(language) ? GermanHostWaits : EnglishHostWaits;
}

const WindowWordTexts& windowWordTextsFor(InterfaceLanguage language) {
    return isGerman(language) ? GermanWords : EnglishWords;
}

const SummaryWordTexts& germanSummaryWords() {
    return GermanSummary;
}

QStringView germanStatusMeaning(StatusMeaning meaning) {
    switch (meaning) {
    case StatusMeaning::Ok:
        return u"OK";
    case StatusMeaning::Dead:
        return u"tot";
    case StatusMeaning::ServerError:
        return u"Server-Fehler";
    case StatusMeaning::TimedOut:
        return u"Zeitüberschreitung";
    case StatusMeaning::ConnectionRefused:
        return u"Verbindung abgelehnt";
    case StatusMeaning::HostNotFound:
        return u"Host nicht gefunden";
    case StatusMeaning::TlsCertificate:
        return u"TLS: Zertifikat nicht vertrauenswürdig";
    case StatusMeaning::TlsFailure:
        return u"TLS: sichere Verbindung gescheitert";
    case StatusMeaning::TooManyRedirects:
        return u"zu viele Weiterleitungen";
    case StatusMeaning::ConnectionFailed:
        return u"Verbindung gescheitert";
    case StatusMeaning::ConnectionClosed:
        return u"Verbindung abgebrochen";
    case StatusMeaning::BadAnswer:
        return u"ungültige Antwort";
    case StatusMeaning::TryLater:
        return u"später prüfen";
    case StatusMeaning::Unchecked:
        return u"ungeprüft";
    case StatusMeaning::InvalidLink:
        return u"kein gültiger Link";
    case StatusMeaning::Unavailable:
        return u"nicht verfügbar";
    case StatusMeaning::Blocked:
        return u"blockiert";
    case StatusMeaning::Suspect:
        return u"verdächtig";
    case StatusMeaning::UnknownStatus:
        break;
    }
    return u"unbekannter Status";
}

// ---- what a verdict says beyond its status

namespace {

constexpr std::array<std::pair<std::string_view, QStringView>, 23> GermanReasons{{
    {"deleted", u"gelöscht"},
    {"abuse", u"wegen Missbrauchs entfernt"},
    {"taken-down", u"gesperrt"},
    {"not-found", u"nicht gefunden"},
    {"expired", u"abgelaufen"},
    {"private", u"privat"},
    {"password", u"passwortgeschützt"},
    {"premium-only", u"nur mit Premium"},
    {"no-access", u"kein Zugriff"},
    {"temporarily", u"vorübergehend nicht verfügbar"},
    {"maintenance", u"Wartungsarbeiten"},
    {"rate-limited", u"zu viele Anfragen"},
    {"bot-check", u"Bot-Prüfung"},
    {"private-address", u"private Adresse"},
    {"page-not-recognised", u"Seite nicht erkannt"},
    {"page-says-gone", u"laut Seite nicht mehr da"},
    {"key-missing", u"Schlüssel fehlt"},
    {"key-does-not-fit", u"Schlüssel passt nicht"},
    {"name-unreadable", u"Name nicht lesbar"},
    {"service-closed", u"Dienst eingestellt"},
    {"login-required", u"Anmeldung nötig"},
    {"access-refused", u"Zugriff verweigert"},
    {"legal-reasons", u"aus rechtlichen Gründen"},
}};

constexpr FileColumnTexts GermanFileColumns{
    u"Name",
    u"Größe",
    u"%1 Bytes",
    u"Hoster: %1",
    u"Beleg: %1",
    u"Die Datei ist vorhanden, aber nicht frei herunterladbar",
    u"Eine Bot-Prüfung hat geantwortet, nicht der Hoster \u2013 später erneut prüfen",
    u"Die Seite sagt, die Datei sei weg \u2013 bitte selbst nachsehen",
};

constexpr FileColumnTexts EnglishFileColumns{
    u"Name",
    u"Size",
    u"%1 bytes",
    u"Hoster: %1",
    u"Evidence: %1",
    u"The file is there, but cannot be downloaded freely",
    u"A bot check answered, not the host \u2014 try later",
    u"The page says the file is gone \u2014 please look yourself",
};

} // namespace

std::optional<QStringView> germanReasonWords(std::string_view key) {
    for (const auto& [reasonKey, words] : GermanReasons)
        if (reasonKey == key)
            return words;
    return std::nullopt;
}

const FileColumnTexts& fileColumnTextsFor(InterfaceLanguage language) {
    return isGerman(language) ? GermanFileColumns : EnglishFileColumns;
}

} // namespace bvlc
