#include "core/intake/page_links.h"

#include "core/check/http/curl_transfer.h"
#include "core/intake/web_link_scanner.h"
#include "core/text/ascii_case.h"
#include "core/text/html_entity.h"

#include <algorithm>
#include <unordered_set>
#include <utility>

namespace bvlc {

namespace {

struct PlacedLink {
    std::size_t at = 0;
    std::string link;
};

bool isNameCharacter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
           c == '_' || c == ':';
}

bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f';
}

std::string_view withoutOuterBlanks(std::string_view text) {
    while (!text.empty() && isBlank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && isBlank(text.back()))
        text.remove_suffix(1);
    return text;
}

std::string decodedValue(std::string_view value) {
    std::string decoded;
    decoded.reserve(value.size());
    for (std::size_t i = 0; i < value.size();) {
        if (value[i] == '&') {
            if (const std::optional<DecodedEntity> entity = decodeHtmlEntity(value.substr(i))) {
                decoded += entity->utf8;
                i += entity->length;
                continue;
            }
        }
        decoded += value[i++];
    }
    return std::string(withoutOuterBlanks(decoded));
}

struct Attribute {
    std::string_view name;
    std::string_view value;
    std::size_t valueAt = 0;
};

// Reads one tag from html[at] ('<'); calls onAttribute for each attribute with a value and
// returns where the tag ends.
template <typename OnAttribute>
std::size_t readTag(std::string_view html, std::size_t at, std::string_view& tagName,
                    OnAttribute&& onAttribute) {
    std::size_t i = at + 1;
    const std::size_t nameStart = i;
    while (i < html.size() && isNameCharacter(html[i]))
        ++i;
    tagName = html.substr(nameStart, i - nameStart);
    while (i < html.size() && html[i] != '>') {
        if (isBlank(html[i]) || html[i] == '/') {
            ++i;
            continue;
        }
        const std::size_t attributeStart = i;
        while (i < html.size() && !isBlank(html[i]) && html[i] != '=' && html[i] != '>')
            ++i;
        const std::string_view name = html.substr(attributeStart, i - attributeStart);
        while (i < html.size() && isBlank(html[i]))
            ++i;
        if (i >= html.size() || html[i] != '=')
            continue;
        ++i;
        while (i < html.size() && isBlank(html[i]))
            ++i;
        std::size_t valueStart = i;
        std::size_t valueEnd = i;
        if (i < html.size() && (html[i] == '"' || html[i] == '\'')) {
            const char quote = html[i];
            valueStart = i + 1;
            valueEnd = html.find(quote, valueStart);
            if (valueEnd == std::string_view::npos)
                valueEnd = html.size();
            i = std::min(valueEnd + 1, html.size());
        } else {
            while (i < html.size() && !isBlank(html[i]) && html[i] != '>')
                ++i;
            valueEnd = i;
        }
        onAttribute(Attribute{name, html.substr(valueStart, valueEnd - valueStart), valueStart});
    }
    return i;
}

bool isLinkAttribute(std::string_view name) {
    return asciiEqualsIgnoringCase(name, "href") || asciiEqualsIgnoringCase(name, "src");
}

std::string withoutFragment(std::string_view link) {
    return std::string(link.substr(0, link.find('#')));
}

// The relative href and src values (an anchor of the page itself is none) of the page's tags, resolved; <base
// href> moves the base.
std::vector<PlacedLink> attributeLinks(std::string_view html, std::string base,
                                       std::unordered_set<std::size_t>& baseValues) {
    std::vector<PlacedLink> links;
    for (std::size_t at = html.find('<'); at != std::string_view::npos; at = html.find('<', at + 1)) {
        if (html.substr(at, 4) == "<!--") {
            const std::size_t end = html.find("-->", at + 4);
            if (end == std::string_view::npos)
                break;
            at = end + 2;
            continue;
        }
        std::string_view tag;
        const std::size_t end = readTag(html, at, tag, [&](const Attribute& attribute) {
            if (!isLinkAttribute(attribute.name))
                return;
            const std::string value = decodedValue(attribute.value);
            if (value.empty() || value.front() == '#')
                return;
            if (asciiEqualsIgnoringCase(tag, "base")) {
                baseValues.insert(attribute.valueAt);
                if (std::string moved = redirectTarget(base, value); !moved.empty())
                    base = std::move(moved);
                return;
            }
            // An absolute link is the text's, found as a paste would find it.
            if (findWebLink(value).has_value())
                return;
            if (std::string resolved = redirectTarget(base, value); !resolved.empty())
                links.push_back({attribute.valueAt, std::move(resolved)});
        });
        at = end - 1; // the search goes on after the tag
    }
    return links;
}

} // namespace

std::vector<std::string> linksOfPage(std::string_view html, std::string_view pageUrl) {
    std::unordered_set<std::size_t> baseValues; // a base is where links start, not a link
    std::vector<PlacedLink> placed = attributeLinks(html, std::string(pageUrl), baseValues);
    std::size_t from = 0;
    while (auto found = findWebLink(html, from)) {
        from = found->resumeAt;
        if (!baseValues.contains(found->start))
            placed.push_back({found->start, std::move(found->link)});
    }
    std::stable_sort(placed.begin(), placed.end(),
                     [](const PlacedLink& a, const PlacedLink& b) { return a.at < b.at; });
    const std::string page = withoutFragment(pageUrl);
    std::unordered_set<std::string> seen;
    std::vector<std::string> links;
    for (PlacedLink& link : placed) {
        if (withoutFragment(link.link) == page)
            continue;
        if (seen.insert(link.link).second)
            links.push_back(std::move(link.link));
    }
    return links;
}

} // namespace bvlc
