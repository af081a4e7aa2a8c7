#include "core/report/report_document.h"

#include "core/report/html_report.h"
#include "core/report/junit_report.h"
#include "core/report/markdown_report.h"
#include "core/results/export_results.h"

namespace bvlc {

std::string reportDocument(const std::vector<LinkItem>& rows, ReportFormat format, const ReportFacts& facts) {
    switch (format) {
    case ReportFormat::Csv:
        return exportedResults(rows, ExportFormat::Csv);
    case ReportFormat::JsonLines:
        return exportedResults(rows, ExportFormat::JsonLines);
    case ReportFormat::Markdown:
        return markdownReport(rows);
    case ReportFormat::Html:
        return htmlReport(rows, facts);
    case ReportFormat::Junit:
        break;
    }
    return junitReport(rows, facts);
}

FileWriteResult writeReport(const std::filesystem::path& path, const std::vector<LinkItem>& rows,
                            ReportFormat format, const ReportFacts& facts) {
    return writeFileAtomically(path, reportDocument(rows, format, facts));
}

} // namespace bvlc
