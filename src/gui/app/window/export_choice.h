#pragma once

#include "core/results/export_results.h"

#include <QString>

namespace bvlc {

struct ExportChoice {
    QString path;
    ExportFormat format = ExportFormat::Csv;
};

// What a save dialog's answer means: a name ending in .csv or .jsonl (or .json) decides the
// format; a name without either gets the extension of the chosen filter.
ExportChoice exportChoiceFor(const QString& chosenPath, bool jsonLinesFilterChosen);

} // namespace bvlc
