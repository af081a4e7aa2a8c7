#pragma once

#include "core/package/archive_part.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace bvlc {

// What the check said about one link, as far as its package cares.
enum class PartCheck {
    Ok,
    Dead,      // the host says the file is gone
    NotOk,     // checked, but not OK for another reason (an error, try later, unavailable)
    Unchecked, // not checked yet
};

// One link that may be a part: its file name, its host (parts on different hosts are mirrors)
// and its check.
struct PackageMember {
    std::string fileName;
    std::string host;
    PartCheck check = PartCheck::Unchecked;
};

enum class PackageState {
    Complete,   // every part from the first to the highest number has an OK link
    Incomplete, // a part is missing, or no link of it is OK while all of them are checked
    Unchecked,  // nothing is known to be missing, but a part still waits for its check
};

// Why one part keeps its package from being complete.
enum class PartProblem {
    Missing,   // no link names this part
    Dead,      // every link of it is dead
    NoOkLink,  // every link of it is checked and none is OK
    Unchecked, // none OK yet, and some still unchecked
};

struct PackagePartProblem {
    std::uint32_t number = 0;
    PartProblem problem = PartProblem::Missing;
    std::size_t links = 0; // how many links name the part

    friend bool operator==(const PackagePartProblem&, const PackagePartProblem&) = default;
};

struct Package {
    std::string name; // as the first member wrote it: "movie.rar"
    SplitStyle style = SplitStyle::Numbered;
    PackageState state = PackageState::Unchecked;
    std::uint32_t firstPart = 1;
    std::uint32_t lastPart = 0;
    std::vector<std::size_t> members;         // indexes into the members given, in their order
    std::vector<PackagePartProblem> problems; // by part number
    std::size_t hosts = 0;                    // how many different hosts hold its parts

    std::uint32_t partCount() const { return lastPart - firstPart + 1; }
};

// The packages among the members, in the order of their first member, and which package and part
// each member is (nothing for a member that is in none).
struct PackageList {
    std::vector<Package> packages;
    std::vector<std::optional<std::size_t>> packageOfMember;
    std::vector<std::uint32_t> partOfMember; // 0 for a member in no package
};

// Members whose file names are parts of the same split archive (same style, same name without
// regard to letter case) form a package; a bare name.rar or name.zip joins only a package with
// numbered parts. A package's parts run from 1 (or 0 when a part numbered 0 is named) to the highest
// number seen; a ZipSplit's name.zip comes after its highest name.zNN and is missing without it.
PackageList findPackages(std::span<const PackageMember> members);

// "complete", "incomplete", "unchecked".
std::string_view packageStateText(PackageState state);

// The words of packageProblemText, singular and plural where a language needs both; the window
// hands in its German twin.
struct PackageProblemWords {
    std::string_view part = "part";
    std::string_view parts = "parts";
    std::string_view of = "of";
    std::string_view andMore = "and %1 more"; // %1: how many numbers were left out
    std::string_view missing[2] = {"missing", "missing"};
    std::string_view dead[2] = {"dead", "dead"};
    std::string_view deadEverywhere[2] = {"dead on every host", "dead on every host"};
    std::string_view notOk[2] = {"not OK", "not OK"};
    std::string_view notOkAnywhere[2] = {"not OK on any host", "not OK on any host"};
    std::string_view unchecked[2] = {"not checked yet", "not checked yet"};
};

// What keeps the package from being complete, "" when it is: "part N of M dead on every host",
// "parts A, B of M missing; part C of M not checked yet". At most a few part numbers each.
std::string packageProblemText(const Package& package, const PackageProblemWords& words = {});

// One line of a package summary: "movie.rar: incomplete, 7 parts on 2 hosts, part N of 7 dead
// on every host".
std::string packageSummaryLine(const Package& package);

} // namespace bvlc
