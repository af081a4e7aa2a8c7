#include "core/report/junit_report.h"

#include "core/check/run/check_record.h"
#include "core/check/verdict/link_verdict.h"
#include "core/check/verdict/status_meaning.h"
#include "core/report/report_words.h"

#include <algorithm>
#include <cstddef>

namespace bvlc {

namespace {

// Links whose place is unknown (pasted into the window) share one suite.
constexpr std::string_view UnplacedSuite = "links";

std::string suiteNameOf(const LinkItem& item) {
    if (!item.source.page.empty())
        return item.source.page;
    if (!item.source.file.empty())
        return item.source.file;
    return std::string(UnplacedSuite);
}

struct Suite {
    std::string name;
    std::vector<std::size_t> rows;
    std::size_t failures = 0;
};

std::vector<Suite> suitesOf(const std::vector<LinkItem>& rows) {
    std::vector<Suite> suites;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const std::string name = suiteNameOf(rows[i]);
        auto suite =
            std::find_if(suites.begin(), suites.end(), [&](const Suite& s) { return s.name == name; });
        if (suite == suites.end())
            suite = suites.insert(suites.end(), Suite{name, {}, 0});
        suite->rows.push_back(i);
        if (linkVerdict(rows[i]) != LinkVerdict::Ok)
            ++suite->failures;
    }
    return suites;
}

std::string attribute(std::string_view name, std::string_view value) {
    return " " + std::string(name) + "=\"" + markupText(value) + "\"";
}

std::string failureMessage(const LinkItem& item) {
    std::string message = verdictWords(item);
    if (!item.evidence.empty())
        message += ": " + item.evidence;
    return message;
}

// The failure's text: what a reader of the CI log wants beside the message.
std::string failureDetails(const LinkItem& item) {
    std::string details = "status " + std::to_string(item.result);
    if (!item.hoster.empty())
        details += "\nhoster: " + item.hoster;
    if (!item.evidence.empty())
        details += "\nevidence: " + item.evidence;
    for (const RedirectHop& hop : item.redirects)
        details += "\nredirect " + std::to_string(hop.status) + " to " + hop.url;
    return details;
}

std::string testCase(const LinkItem& item, std::string_view suite) {
    std::string out =
        "    <testcase" + attribute("name", item.link) + attribute("classname", suite) + " time=\"0\"";
    if (linkVerdict(item) == LinkVerdict::Ok)
        return out + "/>\n";
    out += ">\n      <failure" + attribute("message", failureMessage(item)) +
           attribute("type", rowStatusWords(item)) + ">" + markupText(failureDetails(item)) + "</failure>\n";
    return out + "    </testcase>\n";
}

} // namespace

std::string junitReport(const std::vector<LinkItem>& rows, const ReportFacts& facts) {
    const std::vector<Suite> suites = suitesOf(rows);
    std::size_t failures = 0;
    for (const Suite& suite : suites)
        failures += suite.failures;
    std::string out = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
    out += "<testsuites" + attribute("name", "bvlc-check " + facts.programVersion) +
           attribute("tests", std::to_string(rows.size())) + attribute("failures", std::to_string(failures)) +
           " errors=\"0\" skipped=\"0\" time=\"0\">\n";
    const std::string timestamp =
        facts.checkedAt ? attribute("timestamp", storeTimeText(*facts.checkedAt)) : std::string();
    for (const Suite& suite : suites) {
        out += "  <testsuite" + attribute("name", suite.name) +
               attribute("tests", std::to_string(suite.rows.size())) +
               attribute("failures", std::to_string(suite.failures)) +
               " errors=\"0\" skipped=\"0\" time=\"0\"" + timestamp + ">\n";
        for (const std::size_t row : suite.rows)
            out += testCase(rows[row], suite.name);
        out += "  </testsuite>\n";
    }
    out += "</testsuites>\n";
    return out;
}

} // namespace bvlc
