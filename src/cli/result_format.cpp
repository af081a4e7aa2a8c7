#include "cli/result_format.h"

#include "core/check/link_verdict.h"
#include "core/check/printable_text.h"
#include "core/check/reason.h"
#include "core/results/status_meaning.h"

namespace bvlc::cli {

std::string FormatTextLine(const TLinkItem& item) {
    std::string line = std::to_string(item.Result);
    line += '\t';
    line += EscapeControlCharacters(withReasonWords(RowStatusWords(item), item.Reason));
    line += '\t';
    line += HostSupportText(item);
    line += '\t';
    line += EscapeControlCharacters(item.Link);
    return line;
}

} // namespace bvlc::cli
