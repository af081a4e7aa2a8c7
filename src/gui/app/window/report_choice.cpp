#include "gui/app/window/report_choice.h"

namespace bvlc {

namespace {

QString extensionOf(ReportFormat format) {
    switch (format) {
    case ReportFormat::Markdown:
        return QStringLiteral(".md");
    case ReportFormat::Junit:
        return QStringLiteral(".xml");
    case ReportFormat::Csv:
        return QStringLiteral(".csv");
    case ReportFormat::JsonLines:
        return QStringLiteral(".jsonl");
    case ReportFormat::Html:
        break;
    }
    return QStringLiteral(".html");
}

} // namespace

ReportChoice reportChoiceFor(const QString& chosenPath, ReportFormat filterFormat) {
    const auto endsWith = [&chosenPath](const char* suffix) {
        return chosenPath.endsWith(QLatin1String(suffix), Qt::CaseInsensitive);
    };
    if (endsWith(".html") || endsWith(".htm"))
        return {chosenPath, ReportFormat::Html};
    if (endsWith(".md") || endsWith(".markdown"))
        return {chosenPath, ReportFormat::Markdown};
    if (endsWith(".xml"))
        return {chosenPath, ReportFormat::Junit};
    return {chosenPath + extensionOf(filterFormat), filterFormat};
}

} // namespace bvlc
