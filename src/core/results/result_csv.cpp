#include "core/results/result_csv.h"

#include "core/check/link_verdict.h"
#include "core/check/printable_text.h"
#include "core/results/status_meaning.h"
#include "core/text/text_decoding.h"

namespace bvlc {

namespace {

constexpr std::string_view kRecordEnd = "\r\n";

bool StartsFormula(std::string_view text) {
    return !text.empty() && std::string_view("=+-@\t\r").find(text.front()) != std::string_view::npos;
}

} // namespace

std::string CsvTextCell(std::string_view text) {
    std::string cell = EscapeControlCharacters(RepairUtf8(text), "\t\r\n");
    if (StartsFormula(cell))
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

std::string ResultCsvRecord(const TLinkItem& item) {
    // The link and what a server or a rule file said (evidence, name, hoster) are free text; the
    // other cells are numbers and fixed words of ours.
    std::string record = CsvTextCell(item.Link);
    record += ',' + std::to_string(item.Result);
    record += ',' + std::string(RowStatusWords(item));
    record += ',' + std::string(HostSupportText(item));
    record += ',' + std::to_string(item.FileSize);
    record += ',' + std::string(FailureCauseKey(item.Cause));
    record += ',' + CsvTextCell(item.Reason);
    record += ',' + CsvTextCell(item.Evidence);
    record += ',' + CsvTextCell(item.FileName);
    record += ',' + CsvTextCell(item.Hoster);
    return record;
}

std::string ResultsCsv(const std::vector<TLinkItem>& rows) {
    std::string out;
    out.reserve(64 * (rows.size() + 1));
    out += ResultCsvHeader;
    out += kRecordEnd;
    for (const TLinkItem& row : rows) {
        out += ResultCsvRecord(row);
        out += kRecordEnd;
    }
    return out;
}

} // namespace bvlc
