#include "core/report/html_report.h"

#include "core/check/run/check_record.h"
#include "core/check/verdict/link_verdict.h"
#include "core/check/verdict/status_meaning.h"
#include "core/intake/link_text.h"
#include "core/package/package_list.h"
#include "core/package/row_packages.h"
#include "core/report/host_chart.h"
#include "core/report/html_report_assets.h"
#include "core/report/report_words.h"
#include "core/report/verdict_style.h"
#include "core/results/verdict_group.h"

#include <array>
#include <optional>

namespace bvlc {

namespace {

// Hosts past this share the chart's last bar: a long list of hosts with a link each says little.
constexpr std::size_t ChartHosts = 15;

using VerdictCounts = std::array<std::size_t, 10>;

VerdictCounts countVerdicts(const std::vector<LinkItem>& rows) {
    VerdictCounts counts{};
    for (const LinkItem& item : rows)
        ++counts[static_cast<std::size_t>(linkVerdict(item))];
    return counts;
}

std::string swatch(LinkVerdict verdict) {
    return "<span class=\"swatch v-" + std::string(verdictStyleName(verdict)) + "\"></span>";
}

std::string summary(const std::vector<LinkItem>& rows, const VerdictCounts& counts) {
    std::string out = "<ul class=\"counts\" id=\"counts\"><li data-verdict=\"all\"><b>" +
                      std::to_string(rows.size()) + "</b>" + (rows.size() == 1 ? "link" : "links") + "</li>";
    for (const LinkVerdict verdict : ReportVerdictOrder) {
        const std::size_t count = counts[static_cast<std::size_t>(verdict)];
        if (count == 0)
            continue;
        out += "<li data-verdict=\"" + std::string(verdictStyleName(verdict)) + "\">" + swatch(verdict) +
               "<b>" + std::to_string(count) + "</b>" + std::string(verdictText(verdict)) + "</li>";
    }
    return out + "</ul>";
}

std::string legend(const VerdictCounts& counts) {
    std::string out = "<ul class=\"legend\">";
    for (const LinkVerdict verdict : ReportVerdictOrder) {
        if (counts[static_cast<std::size_t>(verdict)] > 0)
            out += "<li>" + swatch(verdict) + std::string(verdictText(verdict)) + "</li>";
    }
    return out + "</ul>";
}

std::string controls(const VerdictCounts& counts) {
    std::string out =
        "<div class=\"controls\" id=\"controls\" hidden><label>Show <select id=\"verdict-filter\">"
        "<option value=\"\">all links</option><option value=\"not-ok\">links that are not OK</option>";
    for (const LinkVerdict verdict : ReportVerdictOrder) {
        if (counts[static_cast<std::size_t>(verdict)] > 0)
            out += "<option value=\"" + std::string(verdictStyleName(verdict)) + "\">" +
                   std::string(verdictText(verdict)) + "</option>";
    }
    return out + "</select></label><label>holding <input id=\"text-filter\" type=\"search\" "
                 "placeholder=\"any text\"></label><span id=\"shown\" role=\"status\"></span></div>";
}

std::string cell(std::string_view column, const std::string& text,
                 const std::optional<std::string>& sortKey = {}) {
    std::string out = "<td class=\"" + std::string(column) + "\"";
    if (sortKey)
        out += " data-sort=\"" + markupText(*sortKey) + "\"";
    return out + ">" + text + "</td>";
}

std::string sourceText(const LinkSource& source) {
    if (!source.page.empty())
        return "from " + source.page.str();
    if (source.file.empty())
        return {};
    return source.file.str() + ":" + std::to_string(source.line) + ":" + std::to_string(source.column);
}

std::string linkCell(const LinkItem& item) {
    std::string text;
    if (hasWebScheme(item.link))
        text = "<a href=\"" + markupText(item.link) + "\" rel=\"noreferrer noopener\">" +
               markupText(item.link) + "</a>";
    else
        text = markupText(item.link);
    if (const std::string source = sourceText(item.source); !source.empty())
        text += "<span class=\"source\">" + markupText(source) + "</span>";
    return cell("link", text, item.link);
}

std::string packageText(const std::optional<RowPackage>& package) {
    if (!package)
        return {};
    std::string text = package->name + " part " + std::to_string(package->part) + ", " +
                       std::string(packageStateText(package->state));
    if (!package->problem.empty())
        text += ": " + package->problem;
    return text;
}

std::string checkedText(const LinkItem& item, const ReportFacts& facts, LinkVerdict verdict) {
    if (item.history.checkedAt)
        return storeTimeText(*item.history.checkedAt);
    if (verdict != LinkVerdict::Unchecked && facts.checkedAt)
        return storeTimeText(*facts.checkedAt);
    return {};
}

std::string changeText(const LinkItem& item) {
    std::string text(verdictChangeWords(item));
    if (!text.empty() && item.history.previousVerdict)
        text += " (was " + std::string(statusMeaningWords(*item.history.previousVerdict)) + ")";
    return text;
}

std::string tableRow(const LinkItem& item, std::size_t row, const std::optional<RowPackage>& package,
                     const ReportFacts& facts) {
    const LinkVerdict verdict = linkVerdict(item);
    const std::string name(verdictStyleName(verdict));
    std::string out = "<tr data-row=\"" + std::to_string(row) + "\" data-verdict=\"" + name + "\">";
    out += cell("verdict", swatch(verdict) + markupText(verdictWords(item)),
                std::to_string(verdictSortRank(verdict) == 0 ? 100 : verdictSortRank(verdict)));
    out += linkCell(item);
    out += cell("evidence", markupText(item.evidence));
    out += cell("name", markupText(item.fileName));
    out += cell("size", markupText(fileSizeWords(item.fileSize)), std::to_string(item.fileSize));
    out += cell("package", markupText(packageText(package)));
    out += cell("checked", markupText(checkedText(item, facts, verdict)));
    if (facts.storedList)
        out += cell("change", markupText(changeText(item)));
    return out + "</tr>\n";
}

std::string table(const std::vector<LinkItem>& rows, const ReportFacts& facts) {
    std::string out =
        "<table id=\"links\"><thead><tr>"
        "<th data-column=\"verdict\" data-numeric>Verdict</th><th data-column=\"link\">Link</th>"
        "<th data-column=\"evidence\">Evidence</th><th data-column=\"name\">Name</th>"
        "<th data-column=\"size\" data-numeric>Size</th><th data-column=\"package\">Package</th>"
        "<th data-column=\"checked\">Checked (UTC)</th>";
    if (facts.storedList)
        out += "<th data-column=\"change\">Change since the check before</th>";
    out += "</tr></thead><tbody>\n";
    const PackageList packages = packagesOfRows(rows);
    std::size_t place = 0;
    for (const std::size_t index : worstFirstOrder(rows))
        out += tableRow(rows[index], place++, rowPackage(packages, index), facts);
    return out + "</tbody></table>";
}

std::string factsLine(const ReportFacts& facts) {
    std::string line = "Brantevo Link Checker " + facts.programVersion;
    line += facts.rulesVersion.empty() ? std::string(" \u00b7 built-in hoster rules")
                                       : " \u00b7 hoster rules: " + facts.rulesVersion;
    if (facts.checkedAt)
        line += " \u00b7 checked " + storeTimeText(*facts.checkedAt);
    return "<p class=\"facts\" id=\"facts\">" + markupText(line) + "</p>";
}

} // namespace

std::string htmlReport(const std::vector<LinkItem>& rows, const ReportFacts& facts) {
    const VerdictCounts counts = countVerdicts(rows);
    std::string out = "<!DOCTYPE html>\n<html lang=\"en\"><head><meta charset=\"utf-8\">"
                      "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">"
                      "<meta http-equiv=\"Content-Security-Policy\" content=\"default-src 'none'; "
                      "style-src 'unsafe-inline'; script-src 'unsafe-inline'; img-src data:\">"
                      "<meta name=\"color-scheme\" content=\"light dark\">"
                      "<meta name=\"generator\" content=\"Brantevo Link Checker " +
                      markupText(facts.programVersion) + "\"><title>Link report</title><style>\n" +
                      reportStyleSheet() + "</style></head>\n<body>\n<header><h1>Link report</h1>" +
                      factsLine(facts) + "</header>\n";
    out += "<section><h2>Summary</h2>" + summary(rows, counts) + "</section>\n";
    out += "<section><h2>Verdicts per host</h2>" + hostChartSvg(verdictsByHost(rows, ChartHosts)) +
           legend(counts) + "</section>\n";
    out += "<section><h2>Every link</h2>" + controls(counts) + table(rows, facts) + "</section>\n";
    out += "<script>" + std::string(reportScript()) + "</script>\n</body></html>\n";
    return out;
}

} // namespace bvlc
