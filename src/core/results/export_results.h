#pragma once

#include "core/check/link_item.h"
#include "core/platform/atomic_file.h"

#include <filesystem>
#include <string>
#include <vector>

namespace bvlc {

enum class ExportFormat {
    Csv,       // header line, RFC 4180, CR LF
    JsonLines, // one bvlc-check --json object per line, LF
};

// The whole export as it goes into the file.
std::string exportedResults(const std::vector<LinkItem>& rows, ExportFormat format);

// Writes the export to `path` atomically: on failure nothing is left under that name (an
// earlier file there stays as it was) and the error names the step and the system's reason.
FileWriteResult exportResults(const std::filesystem::path& path, const std::vector<LinkItem>& rows,
                              ExportFormat format);

} // namespace bvlc
