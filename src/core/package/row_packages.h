#pragma once

#include "core/check/link_item.h"
#include "core/package/package_list.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace bvlc {

// The name a row's file goes by: the one the host gave, else the last segment of the link's path
// without the ".html" some hosts add to a file's page ("movie.part1.rar.html").
std::string rowFileName(const LinkItem& item);

// How a row's check counts for its package.
PartCheck partCheckOf(const LinkItem& item);

// The packages among the rows; the members are the rows, in the same order.
PackageList packagesOfRows(const std::vector<LinkItem>& rows);

// Where a row stands in its package, for the export and the window.
struct RowPackage {
    std::string name;
    std::uint32_t part = 0;
    PackageState state = PackageState::Unchecked;
    std::string problem; // packageProblemText; "" for a complete package

    friend bool operator==(const RowPackage&, const RowPackage&) = default;
};

// Nothing for a row in no package.
std::optional<RowPackage> rowPackage(const PackageList& list, std::size_t row);

// How many packages are complete and how many are not (incomplete or still unchecked).
struct PackageCounts {
    std::size_t complete = 0;
    std::size_t incomplete = 0;
    std::size_t unchecked = 0;

    friend bool operator==(const PackageCounts&, const PackageCounts&) = default;
};

PackageCounts countPackages(const PackageList& list);

} // namespace bvlc
