#pragma once

#include "core/check/link_item.h"
#include "core/platform/atomic_file.h"

#include <filesystem>
#include <string>
#include <vector>

namespace bvlc {

enum class TExportFormat {
    Csv,       // header line, RFC 4180, CR LF
    JsonLines, // one bvlc-check --json object per line, LF
};

// The whole export as it goes into the file.
std::string ExportedResults(const std::vector<TLinkItem>& rows, TExportFormat format);

// Writes the export to `path` atomically: on failure nothing is left under that name (an
// earlier file there stays as it was) and the error names the step and the system's reason.
TFileWriteResult ExportResults(const std::filesystem::path& path, const std::vector<TLinkItem>& rows,
                               TExportFormat format);

} // namespace bvlc
