#include "core/results/result_json.h"

#include "core/check/check_record.h"
#include "core/check/link_verdict.h"
#include "core/results/status_meaning.h"

#include <nlohmann/json.hpp>

namespace bvlc {

namespace {

nlohmann::ordered_json ResultObject(const TLinkItem& item) {
    nlohmann::ordered_json object = {
        {"link", item.Link},
        {"status", item.Result},
        {"verdict", RowStatusWords(item)},
        {"host_support", HostSupportText(item)},
        {"file_size", item.FileSize},
    };
    if (const std::string_view error = FailureCauseKey(item.Cause); !error.empty())
        object["error"] = error;
    object["reason"] = item.Reason;
    object["evidence"] = item.Evidence;
    object["file_name"] = item.FileName;
    object["hoster"] = item.Hoster;
    return object;
}

std::string Line(const nlohmann::ordered_json& object) {
    return object.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

} // namespace

std::string ResultJsonLine(const TLinkItem& item) {
    return Line(ResultObject(item));
}

std::string StoredResultJsonLine(const TLinkItem& item, bool cached) {
    nlohmann::ordered_json object = ResultObject(item);
    const LinkHistory& history = item.History;
    object["checked_at"] =
        history.checkedAt ? nlohmann::ordered_json(StoreTimeText(*history.checkedAt)) : nullptr;
    object["previous_verdict"] =
        history.previousVerdict ? nlohmann::ordered_json(VerdictText(*history.previousVerdict)) : nullptr;
    object["changed"] = !cached && ChangedInLastCheck(item);
    object["cached"] = cached;
    return Line(object);
}

} // namespace bvlc
