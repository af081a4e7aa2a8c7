#include "core/check/probe/folder_listing.h"

#include "core/check/http/url_parts.h"
#include "core/platform/environment.h"

#include <nlohmann/json.hpp>

#include <algorithm>

namespace bvlc {

namespace {

bool isIdCharacter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
}

std::string failureWords(const Download& download) {
    if (download.status > 0)
        return "HTTP " + std::to_string(download.status);
    std::string words(failureCauseKey(download.cause));
    std::replace(words.begin(), words.end(), '_', ' ');
    return words.empty() ? std::string("no usable answer") : words;
}

} // namespace

std::string pixeldrainBaseUrl() {
    const std::string_view value = environmentValue("BVLC_PIXELDRAIN_URL");
    return value.empty() ? std::string("https://pixeldrain.com") : std::string(value);
}

std::optional<std::string> pixeldrainListId(std::string_view link) {
    const std::string host = getLowerUrlHost(link); // asked for every row a list reads
    if (host != "pixeldrain.com" && host != "www.pixeldrain.com")
        return std::nullopt;
    std::string path = getUrlPathAndParams(link);
    path = path.substr(0, path.find('?'));
    if (!path.starts_with("/l/"))
        return std::nullopt;
    std::string id = path.substr(3);
    if (!id.empty() && id.back() == '/')
        id.pop_back();
    if (id.empty() || !std::all_of(id.begin(), id.end(), isIdCharacter))
        return std::nullopt;
    return id;
}

FolderListing pixeldrainListing(std::string_view answer, std::string_view baseUrl) {
    FolderListing listing;
    const nlohmann::json json = nlohmann::json::parse(answer, nullptr, false);
    if (!json.is_object() || !json.contains("files") || !json["files"].is_array()) {
        listing.failure = "not a listing";
        return listing;
    }
    for (const nlohmann::json& file : json["files"]) {
        if (!file.is_object() || !file.contains("id") || !file["id"].is_string())
            continue;
        const std::string id = file["id"].get<std::string>();
        if (id.empty() || !std::all_of(id.begin(), id.end(), isIdCharacter))
            continue;
        FolderFile entry;
        entry.link = std::string(baseUrl) + "/u/" + id;
        if (file.contains("name") && file["name"].is_string())
            entry.name = file["name"].get<std::string>();
        if (file.contains("size") && file["size"].is_number_integer())
            entry.size = std::max<std::int64_t>(file["size"].get<std::int64_t>(), 0);
        listing.files.push_back(std::move(entry));
    }
    return listing;
}

FolderListing listFolder(std::string_view link, const RequestOptions& options) {
    const std::optional<std::string> id = pixeldrainListId(link);
    if (!id)
        return {{}, "not a folder link"};
    const std::string base = pixeldrainBaseUrl();
    const Download download = inetDownload(base + "/api/list/" + *id, options);
    if (download.status != link_status::Downloaded)
        return {{}, failureWords(download)};
    const std::string_view answer(reinterpret_cast<const char*>(download.bytes.data()),
                                  download.bytes.size());
    return pixeldrainListing(answer, base);
}

} // namespace bvlc
