#pragma once

#include "core/check/hosters/hoster.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The availability API call of an api hoster: the id a link names, the request for a batch of
// ids, and the part of the answer about each of them.
namespace bvlc {

// The text a pattern's group "id" (or else its first group) takes; nothing when the pattern does
// not match or the group is empty.
std::optional<std::string> idFoundBy(const re2::RE2& pattern, std::string_view text);

// The id an api hoster's link names.
std::optional<std::string> apiLinkId(const Hoster& hoster, std::string_view link);

struct ApiRequest {
    std::string url;
    std::string body; // for a POST
};

// "scheme://host[:port]" of a link, as "{origin}" stands for it; empty for a text that is no link.
std::string linkOrigin(std::string_view link);

// The call for these ids (one, unless the hoster batches), each percent-encoded unless it is
// made only of letters, digits and "-._~" (in a batch: each id as the hoster's item writes it);
// "{origin}" is the origin of the batch's links.
ApiRequest apiRequest(const Hoster& hoster, const std::vector<std::string>& ids,
                      std::string_view origin = {});

struct ApiAnswerParts {
    // By the ids' positions; nothing for an id the answer does not name.
    std::vector<std::optional<std::string>> parts;
    std::optional<std::string> failure; // the answer cannot be read the way the hoster says
};

// A JSON entry's part is its compact JSON text (members in the answer's order), a line's part
// is the line.
ApiAnswerParts splitApiAnswer(const ApiCall& api, std::string_view body, const std::vector<std::string>& ids);

} // namespace bvlc
