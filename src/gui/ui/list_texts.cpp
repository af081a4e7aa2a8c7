#include "gui/ui/list_texts.h"

#include "gui/ui/language_tables.h"

namespace bvlc {

namespace {

const ListTexts English{
    u"&Lists",
    u"Lists",
    u"&New list…",
    u"&Rename list…",
    u"&Delete list…",
    u"Check on a &schedule",
    u"&Off",
    u"Every &6 hours",
    u"&Daily",
    u"&Weekly",
    u"&Move rows to",
    u"&Copy rows to",
    u"New list",
    u"Rename list",
    u"Name of the list:",
    u"The list needs a name.",
    u"A list's name can be at most %1 characters long.",
    u"A list's name cannot hold line breaks or control characters.",
    u"There is already a list named \u2018%1\u2019.",
    u"Delete the list \u2018%1\u2019 with its %2 links and their results?",
    u"%1 OK \u00b7 %2 dead \u00b7 %3 not checked",
    u"%1 rows moved to \u2018%2\u2019",
    u"%1 rows copied to \u2018%2\u2019",
    u" (%1 were there already)",
    u"The rows could not be added to \u2018%1\u2019: %2",
    u"The rows stay in \u2018%1\u2019 too, they could not be taken out again: %2",
    u"The lists cannot change while a check runs.",
    u"List %1",
    u"%1 rows with their results taken from %2",
    u"%1 could not be read: %2",
    u"Show",
    u"&Show window",
    u"Keep the program in the tray when its window closes, so that the lists are checked on their "
    u"schedules? Quit in the File menu or the tray's menu ends it.",
};

const ListTexts German{
    u"Lis&ten",
    u"Listen",
    u"&Neue Liste…",
    u"Liste &umbenennen…",
    u"Liste &löschen…",
    u"Nach &Zeitplan prüfen",
    u"&Aus",
    u"Alle &6 Stunden",
    u"&Täglich",
    u"&Wöchentlich",
    u"Zeilen &verschieben nach",
    u"Zeilen &kopieren nach",
    u"Neue Liste",
    u"Liste umbenennen",
    u"Name der Liste:",
    u"Die Liste braucht einen Namen.",
    u"Der Name einer Liste darf höchstens %1 Zeichen lang sein.",
    u"Der Name einer Liste darf keine Zeilenumbrüche oder Steuerzeichen enthalten.",
    u"Es gibt schon eine Liste namens \u201a%1\u2018.",
    u"Die Liste \u201a%1\u2018 mit ihren %2 Links und deren Ergebnissen löschen?",
    u"%1 OK \u00b7 %2 tot \u00b7 %3 ungeprüft",
    u"%1 Zeilen nach \u201a%2\u2018 verschoben",
    u"%1 Zeilen nach \u201a%2\u2018 kopiert",
    u" (%1 waren schon dort)",
    u"Die Zeilen konnten nicht zu \u201a%1\u2018 hinzugefügt werden: %2",
    u"Die Zeilen bleiben auch in \u201a%1\u2018, sie konnten nicht wieder herausgenommen werden: %2",
    u"Die Listen können sich nicht ändern, während eine Prüfung läuft.",
    u"Liste %1",
    u"%1 Zeilen mit ihren Ergebnissen aus %2 übernommen",
    u"%1 konnte nicht gelesen werden: %2",
    u"Anzeigen",
    u"Fenster &zeigen",
    u"Das Programm im Infobereich lassen, wenn sein Fenster geschlossen wird, damit die Listen nach "
    u"ihrem Zeitplan geprüft werden? Beenden im Menü Datei oder im Menü des Infobereichs beendet es.",
};

constexpr NoticeWords GermanNoticeWords{
    "1 Link in ‚{list}‘ ist tot",
    "{n} Links in ‚{list}‘ sind tot",
    "1 Link in ‚{list}‘ geht wieder",
    "{n} Links in ‚{list}‘ gehen wieder",
    "1 Link geht wieder.",
    "{n} Links gehen wieder.",
};

} // namespace

const ListTexts& listTextsFor(InterfaceLanguage language) {
    return isGerman(language) ? German : English;
}

const NoticeWords& noticeWordsFor(InterfaceLanguage language) {
    return isGerman(language) ? GermanNoticeWords : EnglishNoticeWords;
}

} // namespace bvlc
