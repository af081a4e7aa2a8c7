#include "core/package/package_list.h"

#include "core/text/ascii_case.h"

#include <algorithm>
#include <array>
#include <map>
#include <set>
#include <utility>

namespace bvlc {

namespace {

// A long list of part numbers is cut after this many, with a count of the rest.
constexpr std::size_t NumbersShown = 5;

struct Group {
    std::size_t package = 0;
    bool hasNumberedPart = false;
};

using GroupKey = std::pair<SplitStyle, std::string>;

struct PartChecks {
    std::size_t links = 0;
    bool anyOk = false;
    bool anyUnchecked = false;
    bool allDead = true;
};

std::optional<PartProblem> problemOf(const PartChecks& checks) {
    if (checks.links == 0)
        return PartProblem::Missing;
    if (checks.anyOk)
        return std::nullopt;
    if (checks.anyUnchecked)
        return PartProblem::Unchecked;
    return checks.allDead ? PartProblem::Dead : PartProblem::NoOkLink;
}

PackageState stateOf(const std::vector<PackagePartProblem>& problems) {
    const bool settled = std::any_of(problems.begin(), problems.end(), [](const PackagePartProblem& p) {
        return p.problem != PartProblem::Unchecked;
    });
    if (settled)
        return PackageState::Incomplete;
    return problems.empty() ? PackageState::Complete : PackageState::Unchecked;
}

// Fills in the parts, problems, hosts and state of a package whose members are known.
void judge(Package& package, std::span<const PackageMember> members, const std::vector<std::uint32_t>& partOf,
           const std::vector<std::optional<ArchivePart>>& parts) {
    std::uint32_t lowest = 1;
    std::uint32_t highest = 0;
    for (const std::size_t member : package.members) {
        lowest = std::min(lowest, partOf[member]);
        highest = std::max(highest, partOf[member]);
    }
    package.firstPart = lowest;
    package.lastPart = std::max(highest, lowest);
    // Every zip split ends in its name.zip, so without it the part after the highest is missing.
    const bool closed = std::any_of(package.members.begin(), package.members.end(),
                                    [&](std::size_t m) { return parts[m]->closesSplit; });
    if (package.style == SplitStyle::ZipSplit && !closed)
        package.lastPart = highest + 1;
    std::vector<PartChecks> checked(package.partCount());
    std::set<std::string> hosts;
    for (const std::size_t member : package.members) {
        PartChecks& checks = checked[partOf[member] - lowest];
        const PartCheck check = members[member].check;
        ++checks.links;
        checks.anyOk = checks.anyOk || check == PartCheck::Ok;
        checks.anyUnchecked = checks.anyUnchecked || check == PartCheck::Unchecked;
        checks.allDead = checks.allDead && check == PartCheck::Dead;
        hosts.insert(asciiLower(members[member].host));
    }
    for (std::size_t i = 0; i < checked.size(); ++i) {
        if (const std::optional<PartProblem> problem = problemOf(checked[i]))
            package.problems.push_back({static_cast<std::uint32_t>(lowest + i), *problem, checked[i].links});
    }
    package.hosts = hosts.size();
    package.state = stateOf(package.problems);
}

std::string_view problemWords(PartProblem problem, bool mirrored, bool plural,
                              const PackageProblemWords& words) {
    const std::size_t form = plural ? 1 : 0;
    switch (problem) {
    case PartProblem::Missing:
        return words.missing[form];
    case PartProblem::Dead:
        return mirrored ? words.deadEverywhere[form] : words.dead[form];
    case PartProblem::NoOkLink:
        return mirrored ? words.notOkAnywhere[form] : words.notOk[form];
    case PartProblem::Unchecked:
        return words.unchecked[form];
    }
    return "";
}

std::string numbersText(const std::vector<std::uint32_t>& numbers, const PackageProblemWords& words) {
    std::string text(numbers.size() == 1 ? words.part : words.parts);
    text += ' ';
    for (std::size_t i = 0; i < numbers.size() && i < NumbersShown; ++i) {
        if (i > 0)
            text += ", ";
        text += std::to_string(numbers[i]);
    }
    if (numbers.size() > NumbersShown) {
        std::string more(words.andMore);
        if (const std::size_t at = more.find("%1"); at != std::string::npos)
            more.replace(at, 2, std::to_string(numbers.size() - NumbersShown));
        text += ' ' + more;
    }
    return text;
}

} // namespace

PackageList findPackages(std::span<const PackageMember> members) {
    PackageList list;
    list.packageOfMember.assign(members.size(), std::nullopt);
    list.partOfMember.assign(members.size(), 0);
    std::vector<std::optional<ArchivePart>> parts;
    parts.reserve(members.size());
    std::map<GroupKey, Group> groups;
    for (std::size_t i = 0; i < members.size(); ++i) {
        std::optional<ArchivePart> part = archivePartOfName(members[i].fileName);
        if (part) {
            auto [at, added] = groups.try_emplace(GroupKey{part->style, asciiLower(part->package)});
            if (added) {
                at->second.package = list.packages.size();
                Package package;
                package.name = part->package;
                package.style = part->style;
                list.packages.push_back(std::move(package));
            }
            at->second.hasNumberedPart = at->second.hasNumberedPart || !part->needsNumberedPart;
            list.packages[at->second.package].members.push_back(i);
            list.packageOfMember[i] = at->second.package;
            list.partOfMember[i] = part->number;
        }
        parts.push_back(std::move(part));
    }
    // A ZipSplit's name.zip follows its highest numbered part.
    for (Package& package : list.packages) {
        std::uint32_t highest = 0;
        for (const std::size_t member : package.members)
            highest = parts[member]->closesSplit ? highest : std::max(highest, list.partOfMember[member]);
        for (const std::size_t member : package.members) {
            if (parts[member]->closesSplit)
                list.partOfMember[member] = highest + 1;
        }
    }
    // Packages of a bare name alone are none; the rest keep their order and are renumbered.
    std::vector<std::optional<std::size_t>> renumbered(list.packages.size());
    std::vector<Package> kept;
    for (const auto& [key, group] : groups) {
        if (group.hasNumberedPart)
            renumbered[group.package] = 0;
    }
    for (std::size_t i = 0; i < list.packages.size(); ++i) {
        if (renumbered[i]) {
            renumbered[i] = kept.size();
            kept.push_back(std::move(list.packages[i]));
        }
    }
    for (std::size_t i = 0; i < members.size(); ++i) {
        if (list.packageOfMember[i]) {
            list.packageOfMember[i] = renumbered[*list.packageOfMember[i]];
            if (!list.packageOfMember[i])
                list.partOfMember[i] = 0;
        }
    }
    list.packages = std::move(kept);
    for (Package& package : list.packages) {
        if (package.style == SplitStyle::ZipSplit || package.style == SplitStyle::RarVolumes) {
            // The first of a name.rar + name.rNN set is name.rar; a zip split's file holds its name.
            const auto named = std::find_if(package.members.begin(), package.members.end(),
                                            [&](std::size_t m) { return parts[m]->needsNumberedPart; });
            if (named != package.members.end())
                package.name = parts[*named]->package;
        }
        judge(package, members, list.partOfMember, parts);
    }
    return list;
}

std::string_view packageStateText(PackageState state) {
    switch (state) {
    case PackageState::Complete:
        return "complete";
    case PackageState::Incomplete:
        return "incomplete";
    case PackageState::Unchecked:
        return "unchecked";
    }
    return "";
}

std::string packageProblemText(const Package& package, const PackageProblemWords& words) {
    constexpr std::array Order{PartProblem::Dead, PartProblem::NoOkLink, PartProblem::Missing,
                               PartProblem::Unchecked};
    const std::string ofAll = ' ' + std::string(words.of) + ' ' + std::to_string(package.lastPart);
    std::string text;
    for (const PartProblem problem : Order) {
        std::vector<std::uint32_t> numbers;
        for (const PackagePartProblem& part : package.problems) {
            if (part.problem == problem)
                numbers.push_back(part.number);
        }
        if (numbers.empty())
            continue;
        if (!text.empty())
            text += "; ";
        text += numbersText(numbers, words) + ofAll + ' ' +
                std::string(problemWords(problem, package.hosts > 1, numbers.size() > 1, words));
    }
    return text;
}

std::string packageSummaryLine(const Package& package) {
    std::string line = package.name + ": " + std::string(packageStateText(package.state)) + ", " +
                       std::to_string(package.partCount()) + (package.partCount() == 1 ? " part" : " parts");
    if (package.hosts > 1)
        line += " on " + std::to_string(package.hosts) + " hosts";
    if (const std::string problem = packageProblemText(package); !problem.empty())
        line += ", " + problem;
    return line;
}

} // namespace bvlc
