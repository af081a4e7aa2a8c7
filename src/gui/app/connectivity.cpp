#include "gui/app/connectivity.h"

#include "core/platform/connectivity.h"

namespace bvlc {

namespace {

std::function<bool()>& InternetQuery() {
    static std::function<bool()> query;
    return query;
}

bool PlatformHasInternet() {
    return HasInternetConnectivity();
}

} // namespace

bool IsInternetAvailable() {
    const auto& query = InternetQuery();
    return query ? query() : PlatformHasInternet();
}

void SetInternetQuery(std::function<bool()> query) {
    InternetQuery() = std::move(query);
}

} // namespace bvlc
