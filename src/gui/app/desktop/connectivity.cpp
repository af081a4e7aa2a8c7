#include "gui/app/desktop/connectivity.h"

#include "core/platform/connectivity.h"

namespace bvlc {

namespace {

std::function<bool()>& internetQuery() {
    static std::function<bool()> query;
    return query;
}

bool platformHasInternet() {
    return hasInternetConnectivity();
}

} // namespace

bool isInternetAvailable() {
    const auto& query = internetQuery();
    return query ? query() : platformHasInternet();
}

void setInternetQuery(std::function<bool()> query) {
    internetQuery() = std::move(query);
}

} // namespace bvlc
