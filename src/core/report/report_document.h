#pragma once

#include "core/check/link_item.h"
#include "core/platform/atomic_file.h"
#include "core/report/report_facts.h"

#include <filesystem>
#include <string>
#include <vector>

namespace bvlc {

// The whole-list forms a check's results are written in.
enum class ReportFormat {
    Csv,       // the export's CSV
    JsonLines, // the export's JSON Lines
    Markdown,
    Junit,
    Html, // the self-contained page with its chart
};

// The report as it goes into a file.
std::string reportDocument(const std::vector<LinkItem>& rows, ReportFormat format, const ReportFacts& facts);

// Writes the report to `path` as exports are written: whole or not at all.
FileWriteResult writeReport(const std::filesystem::path& path, const std::vector<LinkItem>& rows,
                            ReportFormat format, const ReportFacts& facts);

} // namespace bvlc
