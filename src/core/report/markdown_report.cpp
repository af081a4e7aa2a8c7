#include "core/report/markdown_report.h"

#include "core/report/report_words.h"
#include "core/results/summary_counts.h"
#include "core/text/printable_text.h"
#include "core/text/text_decoding.h"

namespace bvlc {

namespace {

constexpr std::string_view MarkupCharacters = "|\\`*_[]<>~";

// An autolink keeps the link clickable; one that cannot be an autolink is shown as text.
std::string linkCell(std::string_view link) {
    const std::string clean = escapeControlCharacters(repairUtf8(link));
    if (clean.find_first_of(" <>") != std::string::npos)
        return markdownCell(clean);
    std::string cell = "<";
    for (const char c : clean) {
        if (c == '|') // the table splits cells before it reads the link
            cell += '\\';
        cell += c;
    }
    cell += '>';
    return cell;
}

std::string tableRow(const LinkItem& item) {
    return "| " + linkCell(item.link) + " | " + markdownCell(verdictWords(item)) + " | " +
           markdownCell(item.fileName) + " | " + fileSizeWords(item.fileSize) + " |\n";
}

} // namespace

std::string markdownCell(std::string_view text) {
    const std::string clean = escapeControlCharacters(repairUtf8(text), "\r\n");
    std::string cell;
    cell.reserve(clean.size());
    for (const char c : clean) {
        if (c == '\r' || c == '\n') {
            cell += ' ';
            continue;
        }
        if (MarkupCharacters.find(c) != std::string_view::npos)
            cell += '\\';
        cell += c;
    }
    return cell;
}

std::string markdownReport(const std::vector<LinkItem>& rows) {
    const SummaryCounts counts = countSummary(rows);
    std::string out = "**" + std::to_string(rows.size()) + (rows.size() == 1 ? " link" : " links") + ":** " +
                      summaryText(counts) + "\n\n";
    out += "| Link | Verdict | Name | Size |\n";
    out += "| --- | --- | --- | ---: |\n";
    for (const std::size_t index : worstFirstOrder(rows))
        out += tableRow(rows[index]);
    return out;
}

} // namespace bvlc
