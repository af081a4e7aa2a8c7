#include "core/results/export_results.h"

#include "core/results/result_csv.h"
#include "core/results/result_json.h"

namespace bvlc {

namespace {

std::string ResultsJsonLines(const std::vector<TLinkItem>& rows) {
    std::string out;
    out.reserve(128 * rows.size());
    for (const TLinkItem& row : rows) {
        out += ResultJsonLine(row);
        out += '\n';
    }
    return out;
}

} // namespace

std::string ExportedResults(const std::vector<TLinkItem>& rows, TExportFormat format) {
    return format == TExportFormat::Csv ? ResultsCsv(rows) : ResultsJsonLines(rows);
}

TFileWriteResult ExportResults(const std::filesystem::path& path, const std::vector<TLinkItem>& rows,
                               TExportFormat format) {
    return WriteFileAtomically(path, ExportedResults(rows, format));
}

} // namespace bvlc
