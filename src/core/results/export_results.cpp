#include "core/results/export_results.h"

#include "core/results/result_csv.h"
#include "core/results/result_json.h"

namespace bvlc {

namespace {

std::string resultsJsonLines(const std::vector<LinkItem>& rows) {
    std::string out;
    out.reserve(128 * rows.size());
    for (const LinkItem& row : rows) {
        out += resultJsonLine(row);
        out += '\n';
    }
    return out;
}

} // namespace

std::string exportedResults(const std::vector<LinkItem>& rows, ExportFormat format) {
    return format == ExportFormat::Csv ? resultsCsv(rows) : resultsJsonLines(rows);
}

FileWriteResult exportResults(const std::filesystem::path& path, const std::vector<LinkItem>& rows,
                              ExportFormat format) {
    return writeFileAtomically(path, exportedResults(rows, format));
}

} // namespace bvlc
