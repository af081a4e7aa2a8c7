/*
 * Holds the results store's wording as one constant table per language and hands out the one that
 * fits. The tables are filled by position, so each string must stand at the place of its field in
 * StoreTexts. All fields have the same type, so the compiler does not notice two swapped entries.
 * The views point to string literals, which last as long as the program.
 */
#include "gui/ui/store_texts.h"

#include "gui/ui/language_tables.h"

namespace bvlc {

namespace {

// Literals without a comma between them form one entry; a comma added there would shift every
// later text by one field. An ampersand marks the shortcut letter that follows it, and two
// semicolons separate file dialog filters.
const StoreTexts English{
    u"Checked",
    u"just now",
    u"%1 min ago",
    u"%1 h ago",
    u"1 day ago",
    u"%1 days ago",
    u"newly dead",
    u"back online",
    u"changed",
    u"Checked on %1",
    u"The check before said: %1",
    u"Changed in the last check",
    u"Check a&gain",
    u"&Not-OK links",
    u"Links not checked for … &days",
    u"&Selected links",
    u"Check again",
    u"Check the links not checked for this many days:",
    u"%1 newly dead",
    u"&Open results…",
    u"Results stores (*.db);;All files (*)",
    u"Results store",
    u"The results store %1 is in use by another program. The list is shown as it is; results are "
    u"kept once the store is free again.",
    u"The results store could not be used (%2). It was kept as %1, and a new one begins.",
    u"The results store %1 cannot be used (%2). Results are shown but not kept until it can be "
    u"written again.",
    u"The list was moved into the new results store; the old file is kept as %1.",
};

// Keeps the same placeholder numbers as the English table, though their order in a sentence is
// free: the set-aside message names %2, the reason, before %1, the file.
const StoreTexts German{
    u"Geprüft",
    u"gerade eben",
    u"vor %1 Min.",
    u"vor %1 Std.",
    u"vor 1 Tag",
    u"vor %1 Tagen",
    u"neu tot",
    u"wieder erreichbar",
    u"geändert",
    u"Geprüft am %1",
    u"Die Prüfung davor ergab: %1",
    u"Bei der letzten Prüfung geändert",
    u"Erneut &prüfen",
    u"&Nicht-OK-Links",
    u"Links, seit … &Tagen nicht geprüft",
    u"&Ausgewählte Links",
    u"Erneut prüfen",
    u"Links prüfen, die so viele Tage nicht geprüft wurden:",
    u"%1 neu tot",
    u"Ergebnisse ö&ffnen…",
    u"Ergebnisspeicher (*.db);;Alle Dateien (*)",
    u"Ergebnisspeicher",
    u"Der Ergebnisspeicher %1 wird von einem anderen Programm benutzt. Die Liste wird gezeigt, wie "
    u"sie ist; Ergebnisse werden gespeichert, sobald der Speicher frei ist.",
    u"Der Ergebnisspeicher war nicht brauchbar (%2). Er wurde als %1 aufbewahrt, ein neuer beginnt.",
    u"Der Ergebnisspeicher %1 ist nicht benutzbar (%2). Ergebnisse werden gezeigt, aber erst "
    u"gespeichert, wenn er wieder beschreibbar ist.",
    u"Die Liste steht jetzt im neuen Ergebnisspeicher; die alte Datei ist als %1 aufbewahrt.",
};

} // namespace

// Any language that is not German gets English. The reference stays valid for the whole run, so
// callers may keep it.
const StoreTexts& storeTextsFor(InterfaceLanguage language) {
    return isGerman(language) ? German : English;
}

} // namespace bvlc
