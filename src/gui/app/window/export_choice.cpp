#include "gui/app/window/export_choice.h"

namespace bvlc {

ExportChoice exportChoiceFor(const QString& chosenPath, bool jsonLinesFilterChosen) {
    const auto endsWith = [&chosenPath](const char* suffix) {
        return chosenPath.endsWith(QLatin1String(suffix), Qt::CaseInsensitive);
    };
    if (endsWith(".csv"))
        return {chosenPath, ExportFormat::Csv};
    if (endsWith(".jsonl") || endsWith(".json"))
        return {chosenPath, ExportFormat::JsonLines};
    if (jsonLinesFilterChosen)
        return {chosenPath + QStringLiteral(".jsonl"), ExportFormat::JsonLines};
    return {chosenPath + QStringLiteral(".csv"), ExportFormat::Csv};
}

} // namespace bvlc
