#include "gui/app/export_choice.h"

namespace bvlc {

TExportChoice ExportChoiceFor(const QString& chosenPath, bool jsonLinesFilterChosen) {
    const auto endsWith = [&chosenPath](const char* suffix) {
        return chosenPath.endsWith(QLatin1String(suffix), Qt::CaseInsensitive);
    };
    if (endsWith(".csv"))
        return {chosenPath, TExportFormat::Csv};
    if (endsWith(".jsonl") || endsWith(".json"))
        return {chosenPath, TExportFormat::JsonLines};
    if (jsonLinesFilterChosen)
        return {chosenPath + QStringLiteral(".jsonl"), TExportFormat::JsonLines};
    return {chosenPath + QStringLiteral(".csv"), TExportFormat::Csv};
}

} // namespace bvlc
