#pragma once

#include "core/check/link_item.h"
#include "core/package/row_packages.h"

#include <string>
#include <string_view>
#include <vector>

namespace bvlc {

// The first line of a results CSV file.
// The columns of the first release come first, so that a sheet that reads them by place still does.
inline constexpr std::string_view ResultCsvHeader =
    "link,status,verdict,host_support,file_size,error,reason,evidence,file_name,hoster,package,package_part,"
    "package_state,package_problem,http_status";

// One text cell of a CSV file (RFC 4180): quoted when it holds a comma, a quote or a line break.
// A cell that a spreadsheet would run as a formula (it starts with = + - @, a tab or a carriage
// return) gets a leading single quote, so opening an exported list cannot run anything.
std::string csvTextCell(std::string_view text);

// One row as a CSV record with the values of bvlc-check --json, without its line end; the package
// cells are empty for a row in no package.
std::string resultCsvRecord(const LinkItem& item, const std::optional<RowPackage>& package = std::nullopt);

// The header and every row with its package, each record ended by CR LF; UTF-8 throughout.
std::string resultsCsv(const std::vector<LinkItem>& rows);

} // namespace bvlc
