#include "gui/ui/source_texts.h"

#include "gui/ui/language_tables.h"

namespace bvlc {

namespace {

constexpr SourceTexts GermanSource{u"Aus %1, Zeile %2, Spalte %3"};
constexpr SourceTexts EnglishSource{u"From %1, line %2, column %3"};

} // namespace

const SourceTexts& sourceTextsFor(InterfaceLanguage language) {
    return isGerman(language) ? GermanSource : EnglishSource;
}

} // namespace bvlc
