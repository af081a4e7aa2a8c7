#include "core/results/result_csv.h"

#include "core/check/verdict/link_verdict.h"
#include "core/check/verdict/status_meaning.h"
#include "core/text/printable_text.h"
#include "core/text/text_decoding.h"

namespace bvlc {

namespace {

constexpr std::string_view RecordEnd = "\r\n";

bool startsFormula(std::string_view text) {
    return !text.empty() && std::string_view("=+-@\t\r").find(text.front()) != std::string_view::npos;
}

} // namespace

std::string csvTextCell(std::string_view text) {
    std::string cell = escapeControlCharacters(repairUtf8(text), "\t\r\n");
    if (startsFormula(cell))
        cell.insert(0, 1, '\'');
    if (cell.find_first_of(",\"\r\n") == std::string::npos)
        return cell;
    std::string quoted = "\"";
    for (const char c : cell) {
        if (c == '"')
            quoted += '"';
        quoted += c;
    }
    quoted += '"';
    return quoted;
}

std::string resultCsvRecord(const LinkItem& item, const std::optional<RowPackage>& package) {
    // The link and what a server or a rule file said (evidence, name, hoster) are free text; the
    // other cells are numbers and fixed words of ours.
    std::string record = csvTextCell(item.link);
    record += ',' + std::to_string(item.result);
    record += ',' + std::string(rowStatusWords(item));
    record += ',' + std::string(hostSupportText(item));
    record += ',' + std::to_string(item.fileSize);
    record += ',' + std::string(failureCauseKey(item.cause));
    record += ',' + csvTextCell(item.reason);
    record += ',' + csvTextCell(item.evidence);
    record += ',' + csvTextCell(item.fileName);
    record += ',' + csvTextCell(item.hoster);
    if (package) {
        record += ',' + csvTextCell(package->name);
        record += ',' + std::to_string(package->part);
        record += ',' + std::string(packageStateText(package->state));
        record += ',' + csvTextCell(package->problem);
    } else {
        record += ",,,,";
    }
    // Last, so that the columns older readers know keep their places.
    record += ',' + std::to_string(item.httpStatus);
    return record;
}

std::string resultsCsv(const std::vector<LinkItem>& rows) {
    std::string out;
    out.reserve(64 * (rows.size() + 1));
    out += ResultCsvHeader;
    out += RecordEnd;
    const PackageList packages = packagesOfRows(rows);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        out += resultCsvRecord(rows[i], rowPackage(packages, i));
        out += RecordEnd;
    }
    return out;
}

} // namespace bvlc
