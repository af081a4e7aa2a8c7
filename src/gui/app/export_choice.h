#pragma once

#include "core/results/export_results.h"

#include <QString>

namespace bvlc {

struct TExportChoice {
    QString Path;
    TExportFormat Format = TExportFormat::Csv;
};

// What a save dialog's answer means: a name ending in .csv or .jsonl (or .json) decides the
// format; a name without either gets the extension of the chosen filter.
TExportChoice ExportChoiceFor(const QString& chosenPath, bool jsonLinesFilterChosen);

} // namespace bvlc
