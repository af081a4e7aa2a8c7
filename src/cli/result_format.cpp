#include "cli/result_format.h"

#include "core/check/link_verdict.h"
#include "core/check/printable_text.h"
#include "core/check/reason.h"

namespace bvlc::cli {

std::string FormatTextLine(const TLinkItem& item) {
    std::string line = std::to_string(item.Result);
    line += '\t';
    line += EscapeControlCharacters(withReasonWords(VerdictText(LinkVerdict(item)), item.Reason));
    line += '\t';
    line += HostSupportText(item);
    line += '\t';
    line += EscapeControlCharacters(item.Link);
    return line;
}

} // namespace bvlc::cli
