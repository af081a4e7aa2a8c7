#pragma once

#include "core/check/link_item.h"

#include <string>
#include <string_view>
#include <vector>

namespace bvlc {

// The first line of a results CSV file.
// The columns of the first release come first, so that a sheet that reads them by place still does.
inline constexpr std::string_view ResultCsvHeader =
    "link,status,verdict,host_support,file_size,error,reason,evidence,file_name,hoster";

// One text cell of a CSV file (RFC 4180): quoted when it holds a comma, a quote or a line break.
// A cell that a spreadsheet would run as a formula (it starts with = + - @, a tab or a carriage
// return) gets a leading single quote, so opening an exported list cannot run anything.
std::string csvTextCell(std::string_view text);

// One row as a CSV record with the values of bvlc-check --json, without its line end.
std::string resultCsvRecord(const LinkItem& item);

// The header and every row, each record ended by CR LF; UTF-8 throughout.
std::string resultsCsv(const std::vector<LinkItem>& rows);

} // namespace bvlc
