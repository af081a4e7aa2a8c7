#include "core/check/hosters/api_call.h"

#include "core/check/hosters/json_path.h"

#include "core/check/http/url_parts.h"

#include <nlohmann/json.hpp>
#include <re2/re2.h>

#include <map>

namespace bvlc {

namespace {

using OrderedJson = nlohmann::ordered_json;

// Far beyond what an availability API needs; each entry is written back out by recursion.
constexpr std::size_t MaxAnswerNesting = 64;

// An id goes into the template as it is only when it cannot change the request's shape.
std::string encodedId(std::string_view id) {
    static constexpr char Hex[] = "0123456789ABCDEF";
    std::string encoded;
    for (const char c : id) {
        const auto byte = static_cast<unsigned char>(c);
        const bool plain = (byte >= '0' && byte <= '9') || (byte >= 'a' && byte <= 'z') ||
                           (byte >= 'A' && byte <= 'Z') || c == '-' || c == '_' || c == '.' || c == '~';
        if (plain) {
            encoded += c;
        } else {
            encoded += '%';
            encoded += Hex[byte >> 4];
            encoded += Hex[byte & 0xF];
        }
    }
    return encoded;
}

std::string filledIn(std::string text, std::string_view placeholder, const std::string& value) {
    for (std::size_t at = text.find(placeholder); at != std::string::npos;
         at = text.find(placeholder, at + value.size()))
        text.replace(at, placeholder.size(), value);
    return text;
}

// An entry's id as text: a string as it is, a number as JSON writes it.
std::optional<std::string> idText(const OrderedJson& value) {
    if (value.is_string())
        return value.get<std::string>();
    if (value.is_number_integer())
        return value.dump();
    return std::nullopt;
}

// Each entry's part by its id; the first entry of an id counts.
using PartsById = std::map<std::string, std::string, std::less<>>;

std::optional<PartsById> jsonParts(const ApiCall& api, std::string_view body, std::string& failure) {
    if (whereNestedDeeperThan(body, MaxAnswerNesting)) {
        failure = "the answer is nested deeper than " + std::to_string(MaxAnswerNesting) + " levels";
        return std::nullopt;
    }
    const OrderedJson answer = OrderedJson::parse(body, nullptr, false);
    if (answer.is_discarded()) {
        failure = "the answer is not JSON";
        return std::nullopt;
    }
    const OrderedJson* node = &answer;
    for (const std::string& step : api.jsonPath) {
        if (!node->is_object() || !node->contains(step)) {
            failure = "the answer has no \"" + step + "\"";
            return std::nullopt;
        }
        node = &(*node)[step];
    }
    PartsById parts;
    if (node->is_array()) {
        for (const OrderedJson& entry : *node) {
            if (!entry.is_object() || !entry.contains(api.idField))
                continue;
            if (const auto id = idText(entry[api.idField]))
                parts.try_emplace(*id, entry.dump());
        }
    } else if (node->is_object()) {
        for (const auto& [key, entry] : node->items()) {
            const auto named = api.idField.empty() || !entry.is_object() || !entry.contains(api.idField)
                                   ? std::optional<std::string>(key)
                                   : idText(entry[api.idField]);
            if (named)
                parts.try_emplace(*named, entry.dump());
        }
    } else {
        failure = "the answer's entries are neither a list nor an object";
        return std::nullopt;
    }
    return parts;
}

PartsById lineParts(const ApiCall& api, std::string_view body) {
    PartsById parts;
    while (!body.empty()) {
        const std::size_t end = std::min(body.find('\n'), body.size());
        std::string_view line = body.substr(0, end);
        if (line.ends_with('\r'))
            line.remove_suffix(1);
        body.remove_prefix(std::min(end + 1, body.size()));
        if (const auto id = idFoundBy(*api.lineId, line))
            parts.try_emplace(*id, line);
    }
    return parts;
}

// Each match of the row pattern, in the answer's order; a match whose id group is empty names none.
PartsById rowParts(const ApiCall& api, std::string_view body) {
    PartsById parts;
    const re2::RE2& row = *api.row;
    const int groups = row.NumberOfCapturingGroups();
    const auto& named = row.NamedCapturingGroups();
    const auto idGroup = named.find("id");
    const auto group = static_cast<std::size_t>(idGroup == named.end() ? 1 : idGroup->second);
    std::vector<re2::StringPiece> found(static_cast<std::size_t>(groups) + 1);
    const re2::StringPiece text(body.data(), body.size());
    for (std::size_t at = 0; at <= body.size();) {
        if (!row.Match(text, at, body.size(), re2::RE2::UNANCHORED, found.data(), groups + 1))
            break;
        const re2::StringPiece whole = found[0];
        if (!found[group].empty())
            parts.try_emplace(std::string(found[group].data(), found[group].size()),
                              std::string(whole.data(), whole.size()));
        const auto end = static_cast<std::size_t>(whole.data() - body.data()) + whole.size();
        at = whole.empty() ? end + 1 : end;
    }
    return parts;
}

} // namespace

std::string linkOrigin(std::string_view link) {
    const std::string request = makeRequestUrl(link);
    const std::size_t scheme = request.find("://");
    if (scheme == std::string::npos)
        return {};
    const std::size_t end = std::min(request.find_first_of("/?#", scheme + 3), request.size());
    // A user name and password stay with the link: the API is asked without them.
    std::size_t host = scheme + 3;
    const std::size_t user = request.find('@', host);
    if (user != std::string::npos && user < end)
        host = user + 1;
    return request.substr(0, scheme + 3) + request.substr(host, end - host);
}

std::optional<std::string> idFoundBy(const re2::RE2& pattern, std::string_view text) {
    const int groups = pattern.NumberOfCapturingGroups();
    if (groups < 1)
        return std::nullopt;
    const auto& named = pattern.NamedCapturingGroups();
    const auto idGroup = named.find("id");
    const int group = idGroup == named.end() ? 1 : idGroup->second;
    std::vector<re2::StringPiece> found(static_cast<std::size_t>(groups) + 1);
    if (!pattern.Match(re2::StringPiece(text.data(), text.size()), 0, text.size(), re2::RE2::UNANCHORED,
                       found.data(), groups + 1))
        return std::nullopt;
    const re2::StringPiece id = found[static_cast<std::size_t>(group)];
    if (id.empty())
        return std::nullopt;
    return std::string(id.data(), id.size());
}

std::optional<std::string> apiLinkId(const Hoster& hoster, std::string_view link) {
    if (hoster.request != RequestKind::Api || !hoster.linkId)
        return std::nullopt;
    return idFoundBy(*hoster.linkId, link);
}

ApiRequest apiRequest(const Hoster& hoster, const std::vector<std::string>& ids, std::string_view origin) {
    const std::string from(origin);
    std::string joined;
    for (const std::string& id : ids) {
        if (!joined.empty())
            joined += hoster.api.separator;
        joined += hoster.api.batched
                      ? encodedId(filledIn(filledIn(hoster.api.item, "{origin}", from), "{id}", id))
                      : encodedId(id);
    }
    const std::string_view placeholder = hoster.api.batched ? "{ids}" : "{id}";
    return ApiRequest{filledIn(filledIn(hoster.apiUrl, placeholder, joined), "{origin}", from),
                      filledIn(filledIn(hoster.api.body, placeholder, joined), "{origin}", from)};
}

ApiAnswerParts splitApiAnswer(const ApiCall& api, std::string_view body,
                              const std::vector<std::string>& ids) {
    ApiAnswerParts answer;
    if (api.split == AnswerSplit::Whole) {
        answer.parts.assign(ids.size(), std::string(body));
        return answer;
    }
    std::string failure;
    std::optional<PartsById> parts = api.split == AnswerSplit::Json    ? jsonParts(api, body, failure)
                                     : api.split == AnswerSplit::Lines ? lineParts(api, body)
                                                                       : rowParts(api, body);
    if (!parts) {
        answer.failure = std::move(failure);
        return answer;
    }
    for (const std::string& id : ids) {
        const auto found = parts->find(id);
        answer.parts.push_back(found == parts->end() ? std::nullopt
                                                     : std::optional<std::string>(found->second));
    }
    return answer;
}

} // namespace bvlc
