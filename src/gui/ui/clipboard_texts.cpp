#include "gui/ui/clipboard_texts.h"

#include "gui/ui/language_tables.h"

namespace bvlc {

namespace {

constexpr ClipboardTexts EnglishClipboard{u"Watch the &clipboard", u"Copied: %1"};
constexpr ClipboardTexts GermanClipboard{u"&Zwischenablage überwachen", u"Kopiert: %1"};

} // namespace

const ClipboardTexts& clipboardTextsFor(InterfaceLanguage language) {
    return isGerman(language) ? GermanClipboard : EnglishClipboard;
}

} // namespace bvlc
