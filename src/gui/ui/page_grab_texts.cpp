#include "gui/ui/page_grab_texts.h"

#include "gui/ui/language_tables.h"

namespace bvlc {

namespace {

constexpr PageGrabTexts EnglishPageGrab{
    u"Add links from a &page…",
    u"Add links from a page",
    u"Address of the web page (a forum thread, a blog post):",
    u"Keep links on &every host, not only on file hosts with rules",
    u"Reading %1…",
    u"From the page: %1",
    u"%1 links on hosts without rules left out",
    u"Page not read: %1",
    u"From the page %1",
    u"From the folder: %1",
    u"Folder not listed: %1",
    u"a page? File \u2192 Add links from a page\u2026 reads its links",
};

constexpr PageGrabTexts GermanPageGrab{
    u"Links von einer Webs&eite hinzufügen…",
    u"Links von einer Webseite hinzufügen",
    u"Adresse der Webseite (ein Forenbeitrag, ein Blogeintrag):",
    u"Links auf &jedem Host behalten, nicht nur auf Filehostern mit Regeln",
    u"Lese %1…",
    u"Von der Seite: %1",
    u"%1 Links auf Hosts ohne Regeln ausgelassen",
    u"Seite nicht gelesen: %1",
    u"Von der Seite %1",
    u"Aus dem Ordner: %1",
    u"Ordner nicht gelesen: %1",
    u"eine Seite? Datei \u2192 Links von einer Webseite hinzufügen\u2026 liest ihre Links",
};

} // namespace

const PageGrabTexts& pageGrabTextsFor(InterfaceLanguage language) {
    return isGerman(language) ? GermanPageGrab : EnglishPageGrab;
}

} // namespace bvlc
