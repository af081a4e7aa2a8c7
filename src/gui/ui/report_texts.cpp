#include "gui/ui/report_texts.h"

#include "gui/ui/language_tables.h"

namespace bvlc {

namespace {

constexpr ReportTexts GermanReport{
    u"Be&richt exportieren…", u"Bericht exportieren", u"HTML-Bericht (*.html)",
    u"Markdown (*.md)",       u"JUnit-XML (*.xml)",
};

constexpr ReportTexts EnglishReport{
    u"Export &report…", u"Export report", u"HTML report (*.html)", u"Markdown (*.md)", u"JUnit XML (*.xml)",
};

} // namespace

const ReportTexts& reportTextsFor(InterfaceLanguage language) {
    return isGerman(language) ? GermanReport : EnglishReport;
}

} // namespace bvlc
