#pragma once

#include "core/package/package_list.h"
#include "core/package/row_packages.h"
#include "core/settings/interface_language.h"

#include <QString>
#include <QStringView>

// The window's words for packages of split-archive parts, in both languages.
namespace bvlc {

struct PackageTexts {
    QStringView column;   // the Package column's header
    QStringView complete; // a package's state in its column
    QStringView incomplete;
    QStringView unchecked;
    QStringView cell;                     // "%1 — %2": state, package name
    QStringView hint;                     // "Package %1, part %2 of %3"
    QStringView summary;                  // "packages: %1 complete, %2 incomplete"
    QStringView summaryUnchecked;         // ", %1 not checked yet"
    QStringView selectIncompletePackages; // the Edit menu's command
    PackageProblemWords problemWords;     // what the hint says is missing or dead
};

const PackageTexts& packageTextsFor(InterfaceLanguage language);

QString packageStateWords(PackageState state, InterfaceLanguage language);

// The Package cell of a row: "incomplete — movie.rar".
QString packageCellText(const RowPackage& place, InterfaceLanguage language);

// Its hint: "Package movie.rar, part N of 7" and, when not complete, what is missing or dead.
QString packageHintText(const Package& package, std::uint32_t part, InterfaceLanguage language);

// "packages: 2 complete, 1 incomplete" for the status bar's summary; empty without packages.
QString packageSummaryWords(const PackageCounts& counts, InterfaceLanguage language);

} // namespace bvlc
