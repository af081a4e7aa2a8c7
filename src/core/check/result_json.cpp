#include "core/check/result_json.h"

#include "core/check/link_verdict.h"

#include <nlohmann/json.hpp>

namespace bvlc {

std::string ResultJsonLine(const TLinkItem& item) {
    nlohmann::ordered_json object = {
        {"link", item.Link},
        {"status", item.Result},
        {"verdict", VerdictText(LinkVerdict(item))},
        {"host_support", HostSupportText(item)},
        {"file_size", item.FileSize},
    };
    if (const std::string_view error = FailureCauseKey(item.Cause); !error.empty())
        object["error"] = error;
    object["reason"] = item.Reason;
    object["evidence"] = item.Evidence;
    object["file_name"] = item.FileName;
    object["hoster"] = item.Hoster;
    return object.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

} // namespace bvlc
