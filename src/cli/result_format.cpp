#include "cli/result_format.h"

#include "core/check/link_verdict.h"
#include "core/check/printable_text.h"

namespace bvlc::cli {

std::string FormatTextLine(const TLinkItem& item) {
    std::string line = std::to_string(item.Result);
    line += '\t';
    line += VerdictText(LinkVerdict(item));
    line += '\t';
    line += HostSupportText(item);
    line += '\t';
    line += EscapeControlCharacters(item.Link);
    return line;
}

} // namespace bvlc::cli
