#include "core/results/result_json.h"

#include "core/check/run/check_record.h"
#include "core/check/verdict/link_verdict.h"
#include "core/check/verdict/status_meaning.h"

#include <nlohmann/json.hpp>

namespace bvlc {

namespace {

nlohmann::ordered_json resultObject(const LinkItem& item) {
    nlohmann::ordered_json object = {
        {"link", item.link},
        {"status", item.result},
        {"http_status", item.httpStatus},
        {"verdict", rowStatusWords(item)},
        {"host_support", hostSupportText(item)},
        {"file_size", item.fileSize},
    };
    if (const std::string_view error = failureCauseKey(item.cause); !error.empty())
        object["error"] = error;
    object["reason"] = item.reason;
    object["evidence"] = item.evidence;
    object["file_name"] = item.fileName;
    object["hoster"] = item.hoster;
    if (!item.redirects.empty()) {
        nlohmann::ordered_json hops = nlohmann::ordered_json::array();
        for (const RedirectHop& hop : item.redirects)
            hops.push_back({{"status", hop.status}, {"url", hop.url}});
        object["redirects"] = std::move(hops);
    }
    if (!item.source.page.empty())
        object["source"] = {{"page", item.source.page}};
    else if (!item.source.file.empty())
        object["source"] = {
            {"file", item.source.file}, {"line", item.source.line}, {"column", item.source.column}};
    return object;
}

std::string line(const nlohmann::ordered_json& object) {
    return object.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

} // namespace

std::string resultJsonLine(const LinkItem& item) {
    return line(resultObject(item));
}

std::string resultJsonLine(const LinkItem& item, const std::optional<RowPackage>& package) {
    nlohmann::ordered_json object = resultObject(item);
    if (package) {
        object["package"] = package->name;
        object["package_part"] = package->part;
        object["package_state"] = packageStateText(package->state);
        object["package_problem"] = package->problem;
    }
    return line(object);
}

std::string storedResultJsonLine(const LinkItem& item, bool cached) {
    nlohmann::ordered_json object = resultObject(item);
    const LinkHistory& history = item.history;
    object["checked_at"] =
        history.checkedAt ? nlohmann::ordered_json(storeTimeText(*history.checkedAt)) : nullptr;
    object["previous_verdict"] = history.previousVerdict
                                     ? nlohmann::ordered_json(statusMeaningWords(*history.previousVerdict))
                                     : nullptr;
    object["changed"] = !cached && changedInLastCheck(item);
    object["cached"] = cached;
    return line(object);
}

} // namespace bvlc
