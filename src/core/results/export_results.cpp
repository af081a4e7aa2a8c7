#include "core/results/export_results.h"

#include "core/package/row_packages.h"
#include "core/results/result_csv.h"
#include "core/results/result_json.h"

namespace bvlc {

namespace {

std::string resultsJsonLines(const std::vector<LinkItem>& rows) {
    std::string out;
    out.reserve(128 * rows.size());
    const PackageList packages = packagesOfRows(rows);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        out += resultJsonLine(rows[i], rowPackage(packages, i));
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
