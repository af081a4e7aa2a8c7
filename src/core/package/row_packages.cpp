#include "core/package/row_packages.h"

#include "core/check/hosters/content_disposition.h"
#include "core/check/http/url_parts.h"
#include "core/check/link_verdict.h"
#include "core/text/ascii_case.h"

namespace bvlc {

std::string rowFileName(const LinkItem& item) {
    if (!item.fileName.empty())
        return item.fileName;
    std::string name = fileNameFromUrlPath(item.link);
    for (const std::string_view page : {".html", ".htm"}) {
        if (name.size() > page.size() &&
            asciiEqualsIgnoringCase(std::string_view(name).substr(name.size() - page.size()), page)) {
            name.resize(name.size() - page.size());
            break;
        }
    }
    return name;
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
    for (const LinkItem& row : rows)
        members.push_back({rowFileName(row), getUrlHost(row.link), partCheckOf(row)});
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
