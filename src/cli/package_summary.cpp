#include "cli/package_summary.h"

#include "core/package/row_packages.h"
#include "core/text/printable_text.h"

#include <nlohmann/json.hpp>

namespace bvlc::cli {

namespace {

std::string partsText(const Package& package) {
    std::string text = std::to_string(package.partCount()) + (package.partCount() == 1 ? " part" : " parts");
    if (package.hosts > 1)
        text += " on " + std::to_string(package.hosts) + " hosts";
    if (const std::string problem = packageProblemText(package); !problem.empty())
        text += "; " + problem;
    return text;
}

std::string textLine(const Package& package) {
    return "package\t" + std::string(packageStateText(package.state)) + '\t' +
           escapeControlCharacters(package.name) + '\t' + partsText(package) + '\n';
}

std::string jsonLine(const Package& package, const std::vector<LinkItem>& rows) {
    nlohmann::ordered_json links = nlohmann::ordered_json::array();
    for (const std::size_t row : package.members)
        links.push_back(rows[row].link);
    const nlohmann::ordered_json object = {
        {"package", package.name},
        {"package_state", packageStateText(package.state)},
        {"package_problem", packageProblemText(package)},
        {"parts", package.partCount()},
        {"hosts", package.hosts},
        {"links", links},
    };
    return object.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + '\n';
}

} // namespace

std::string packageSummary(const std::vector<LinkItem>& rows, bool json) {
    const PackageList list = packagesOfRows(rows);
    std::string out;
    for (const Package& package : list.packages)
        out += json ? jsonLine(package, rows) : textLine(package);
    return out;
}

bool hasUnfinishedPackage(const std::vector<LinkItem>& rows) {
    const PackageList list = packagesOfRows(rows);
    return std::any_of(list.packages.begin(), list.packages.end(),
                       [](const Package& package) { return package.state != PackageState::Complete; });
}

} // namespace bvlc::cli
