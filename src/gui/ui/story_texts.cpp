#include "gui/ui/story_texts.h"

#include "gui/ui/language_tables.h"

namespace bvlc {

namespace {

const StoryTexts English{
    u"Link story",
    u"&Link story",
    u"Choose a link to see its story.",
    u"Not checked yet.",
    u"Story",
    u"Last checks",
    u"Changes",
    u"%1 since %2",
    u"%1 since %2 or earlier",
    u"checked once",
    u"checked %1 times",
    u"last check %1",
    u"%1 checks in all",
    u"No change of verdict yet.",
    u"When",
    u"Change",
    u"Evidence",
    u"%1 last checks, oldest first: %2",
    {u"Jan", u"Feb", u"Mar", u"Apr", u"May", u"Jun", u"Jul", u"Aug", u"Sep", u"Oct", u"Nov", u"Dec"},
    u"%1 %2",
    u"%1 %2 %3",
    u"Now: %1",
};

const StoryTexts German{
    u"Verlauf des Links",
    u"&Verlauf des Links",
    u"Einen Link wählen, um seinen Verlauf zu sehen.",
    u"Noch nicht geprüft.",
    u"Verlauf",
    u"Letzte Prüfungen",
    u"Wechsel",
    u"%1 seit %2",
    u"%1 seit %2 oder länger",
    u"einmal geprüft",
    u"%1-mal geprüft",
    u"zuletzt geprüft %1",
    u"%1 Prüfungen insgesamt",
    u"Das Ergebnis hat noch nicht gewechselt.",
    u"Wann",
    u"Wechsel",
    u"Beleg",
    u"%1 letzte Prüfungen, die älteste zuerst: %2",
    {u"Jan.", u"Feb.", u"März", u"Apr.", u"Mai", u"Juni", u"Juli", u"Aug.", u"Sept.", u"Okt.", u"Nov.",
     u"Dez."},
    u"%1. %2",
    u"%1. %2 %3",
    u"Jetzt: %1",
};

} // namespace

const StoryTexts& storyTextsFor(InterfaceLanguage language) {
    return isGerman(language) ? German : English;
}

} // namespace bvlc
