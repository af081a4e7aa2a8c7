#include "core/package/row_packages.h"

#include "core/check/hosters/content_disposition.h"
#include "core/check/verdict/link_verdict.h"
#include "core/text/ascii_case.h"

#include <algorithm>

namespace bvlc {

namespace {

std::string_view withoutPageSuffix(std::string_view name) {
    for (const std::string_view page : {".html", ".htm"}) {
        if (name.size() > page.size() &&
            asciiEqualsIgnoringCase(name.substr(name.size() - page.size()), page))
            return name.substr(0, name.size() - page.size());
    }
    return name;
}

// A part's extension is digits (".001"), r or z and two digits (".r00", ".z01"), "rar" or "zip":
// most rows are passed over on that alone.
bool mayNamePart(std::string_view name) {
    const std::size_t dot = name.rfind('.');
    if (dot == std::string_view::npos)
        return false;
    const std::string_view extension = name.substr(dot + 1);
    const auto digits = [](std::string_view text) {
        return !text.empty() &&
               std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
    };
    if (digits(extension))
        return true;
    if (extension.size() == 3 && (asciiLower(extension[0]) == 'r' || asciiLower(extension[0]) == 'z') &&
        digits(extension.substr(1)))
        return true;
    return asciiEqualsIgnoringCase(extension, "rar") || asciiEqualsIgnoringCase(extension, "zip");
}

// Mirrors are told apart by their authority (host and port), taken as written: a URL parse for
// each part cost most of the judging.
std::string authorityOf(std::string_view link) {
    const std::size_t scheme = link.find("://");
    const std::size_t start = scheme == std::string_view::npos ? 0 : scheme + 3;
    std::string_view authority = link.substr(start, link.find_first_of("/?#\\", start) - start);
    if (const std::size_t at = authority.rfind('@'); at != std::string_view::npos)
        authority.remove_prefix(at + 1);
    return std::string(authority);
}

bool mayBePart(const LinkItem& item) {
    if (!item.fileName.empty())
        return mayNamePart(item.fileName);
    const std::string_view link(item.link);
    return mayNamePart(withoutPageSuffix(link.substr(0, link.find_first_of("?#"))));
}

} // namespace

std::string rowFileName(const LinkItem& item) {
    if (!item.fileName.empty())
        return item.fileName;
    const std::string name = fileNameFromUrlPath(item.link);
    return std::string(withoutPageSuffix(name));
}

PartCheck partCheckOf(const LinkItem& item) {
    switch (linkVerdict(item)) {
    case LinkVerdict::Ok:
        return PartCheck::Ok;
    case LinkVerdict::Dead:
        return PartCheck::Dead;
    case LinkVerdict::Unchecked:
        return PartCheck::Unchecked;
    default:
        return PartCheck::NotOk;
    }
}

PackageList packagesOfRows(const std::vector<LinkItem>& rows) {
    std::vector<PackageMember> members;
    members.reserve(rows.size());
    for (const LinkItem& row : rows) {
        // A name costs a URL parse; only a row that may be a part needs one.
        if (mayBePart(row))
            members.push_back({rowFileName(row), authorityOf(row.link), partCheckOf(row)});
        else
            members.emplace_back();
    }
    return findPackages(members);
}

std::optional<RowPackage> rowPackage(const PackageList& list, std::size_t row) {
    if (row >= list.packageOfMember.size() || !list.packageOfMember[row])
        return std::nullopt;
    const Package& package = list.packages[*list.packageOfMember[row]];
    return RowPackage{package.name, list.partOfMember[row], package.state, packageProblemText(package)};
}

PackageCounts countPackages(const PackageList& list) {
    PackageCounts counts;
    for (const Package& package : list.packages) {
        switch (package.state) {
        case PackageState::Complete:
            ++counts.complete;
            break;
        case PackageState::Incomplete:
            ++counts.incomplete;
            break;
        case PackageState::Unchecked:
            ++counts.unchecked;
            break;
        }
    }
    return counts;
}

} // namespace bvlc
