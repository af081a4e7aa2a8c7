#include "gui/ui/package_texts.h"

#include "gui/ui/language_tables.h"

#include <QLocale>

namespace bvlc {

namespace {

const PackageTexts EnglishPackages{
    u"Package",
    u"complete",
    u"incomplete",
    u"not checked yet",
    u"%1 \u2014 %2",
    u"Package %1, part %2 of %3",
    u"packages: %1 complete, %2 incomplete",
    u", %1 not checked yet",
    u"Select &incomplete packages",
    {},
};

const PackageTexts GermanPackages{
    u"Paket",
    u"vollständig",
    u"unvollständig",
    u"noch nicht geprüft",
    u"%1 \u2013 %2",
    u"Paket %1, Teil %2 von %3",
    u"Pakete: %1 vollständig, %2 unvollständig",
    u", %1 noch nicht geprüft",
    u"&Unvollständige Pakete auswählen",
    {.part = "Teil",
     .parts = "Teile",
     .of = "von",
     .andMore = "und %1 weitere",
     .missing = {"fehlt", "fehlen"},
     .dead = {"tot", "tot"},
     .deadEverywhere = {"auf jedem Host tot", "auf jedem Host tot"},
     .notOk = {"nicht OK", "nicht OK"},
     .notOkAnywhere = {"auf keinem Host OK", "auf keinem Host OK"},
     .unchecked = {"noch nicht geprüft", "noch nicht geprüft"}},
};

} // namespace

const PackageTexts& packageTextsFor(InterfaceLanguage language) {
    return isGerman(language) ? GermanPackages : EnglishPackages;
}

QString packageStateWords(PackageState state, InterfaceLanguage language) {
    const PackageTexts& texts = packageTextsFor(language);
    switch (state) {
    case PackageState::Complete:
        return texts.complete.toString();
    case PackageState::Incomplete:
        return texts.incomplete.toString();
    case PackageState::Unchecked:
        return texts.unchecked.toString();
    }
    return {};
}

QString packageCellText(const RowPackage& place, InterfaceLanguage language) {
    return packageTextsFor(language).cell.toString().arg(packageStateWords(place.state, language),
                                                         QString::fromStdString(place.name));
}

QString packageHintText(const Package& package, std::uint32_t part, InterfaceLanguage language) {
    const PackageTexts& texts = packageTextsFor(language);
    QString hint =
        texts.hint.toString().arg(QString::fromStdString(package.name)).arg(part).arg(package.lastPart);
    if (const std::string problem = packageProblemText(package, texts.problemWords); !problem.empty())
        hint += QLatin1Char('\n') + QString::fromStdString(problem);
    return hint;
}

QString packageSummaryWords(const PackageCounts& counts, InterfaceLanguage language) {
    if (counts.complete + counts.incomplete + counts.unchecked == 0)
        return {};
    const PackageTexts& texts = packageTextsFor(language);
    const QLocale locale = isGerman(language) ? QLocale(QLocale::German) : QLocale(QLocale::English);
    QString words = texts.summary.toString().arg(locale.toString(static_cast<qulonglong>(counts.complete)),
                                                 locale.toString(static_cast<qulonglong>(counts.incomplete)));
    if (counts.unchecked > 0)
        words +=
            texts.summaryUnchecked.toString().arg(locale.toString(static_cast<qulonglong>(counts.unchecked)));
    return words;
}

} // namespace bvlc
