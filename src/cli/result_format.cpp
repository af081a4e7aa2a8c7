#include "cli/result_format.h"

#include "core/check/link_verdict.h"

namespace bvlc::cli {

std::string FormatTextLine(const TLinkItem& item) {
    std::string line = std::to_string(item.Result);
    line += '\t';
    line += VerdictText(LinkVerdict(item));
    line += '\t';
    line += HostSupportText(item);
    line += '\t';
    line += item.Link;
    return line;
}

} // namespace bvlc::cli
