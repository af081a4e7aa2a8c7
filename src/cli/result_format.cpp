#include "cli/result_format.h"

#include "core/check/link_verdict.h"

#include <nlohmann/json.hpp>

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

std::string FormatJsonLine(const TLinkItem& item) {
    const nlohmann::json object = {
        {"link", item.Link},
        {"status", item.Result},
        {"verdict", VerdictText(LinkVerdict(item))},
        {"host_support", HostSupportText(item)},
        {"file_size", item.FileSize},
    };
    return object.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

} // namespace bvlc::cli
