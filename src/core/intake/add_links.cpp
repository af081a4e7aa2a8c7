#include "core/intake/add_links.h"

#include "core/intake/text_position.h"
#include "core/intake/web_link_scanner.h"

#include <algorithm>
#include <new>
#include <string>
#include <unordered_map>

namespace bvlc {

namespace {

// The part of a link that decides its host: from the scheme up to the end of the authority.
std::string_view authorityPrefix(std::string_view link) {
    const std::size_t authority = link.find("://") + 3;
    return link.substr(0, link.find_first_of("/?#\\", authority));
}

// Host look-ups cost a URL parse; a paste usually holds many links of few hosts. The look-up is
// given only the authority prefix, so a link's marks follow from its own host alone: a path that
// the URL parser refuses must neither lose its host's marks nor hand an empty host to the links
// after it that share the prefix.
class HostCache {
public:
    explicit HostCache(const HostClassifier& classify) : m_classify(classify) {}
    HostKnowledge operator()(std::string_view link) {
        const std::string_view key = authorityPrefix(link);
        const auto found = m_known.find(key);
        if (found != m_known.end())
            return found->second;
        const HostKnowledge support = m_classify(key);
        m_known.emplace(key, support);
        return support;
    }

private:
    struct Hash {
        using is_transparent = void;
        std::size_t operator()(std::string_view text) const { return std::hash<std::string_view>{}(text); }
    };
    const HostClassifier& m_classify;
    std::unordered_map<std::string, HostKnowledge, Hash, std::equal_to<>> m_known;
};

// List and index change together or not at all, so that running out of memory half-way through
// an append leaves them in step.
bool appendIfNew(std::vector<LinkItem>& list, LinkIndex& index, std::string& link, HostKnowledge support) {
    if (index.contains(list, link))
        return false;
    LinkItem& item = list.emplace_back();
    item.link = std::move(link);
    try {
        index.addLast(list);
    } catch (const std::bad_alloc&) {
        link = std::move(item.link);
        list.pop_back();
        throw;
    }
    item.supported = support.supported;
    item.unsupported = support.unsupported;
    return true;
}

// Room for the links found, growing geometrically so that many small pastes stay linear. Room is
// only a speed-up: without it the rows are appended one by one all the same.
void tryReserve(std::vector<LinkItem>& list, LinkIndex& index, std::size_t found) {
    if (list.size() + found <= list.capacity())
        return;
    const std::size_t room = std::max(list.size() + found, 2 * list.capacity());
    try {
        list.reserve(room);
        index.reserve(room);
    } catch (const std::bad_alloc&) {
        // the rows are appended one by one below, as far as memory goes
    }
}

void placeIn(LinkItem& item, const SharedText& sourceFile, TextPosition position) {
    if (sourceFile.empty())
        return;
    item.source.file = sourceFile;
    item.source.line = position.line;
    item.source.column = position.column;
}

} // namespace

FoundLinks findTextLinks(std::string_view text) {
    FoundLinks found;
    TextPositionCounter positions(text);
    try {
        std::size_t from = 0;
        while (auto link = findWebLink(text, from)) {
            from = link->resumeAt;
            found.links.push_back(PlacedLink{std::move(link->link), positions.at(link->start)});
        }
    } catch (const std::bad_alloc&) {
        found.outOfMemory = true;
    }
    return found;
}

IntakeCounts addFoundLinks(std::vector<LinkItem>& list, LinkIndex& index, FoundLinks found,
                           const HostClassifier& classify, const SharedText& sourceFile) {
    IntakeCounts counts;
    counts.outOfMemory = found.outOfMemory;
    tryReserve(list, index, found.links.size());
    try {
        HostCache hostSupport(classify);
        for (PlacedLink& placed : found.links) {
            // before the list changes: it may throw
            const HostKnowledge support = hostSupport(placed.link);
            if (appendIfNew(list, index, placed.link, support)) {
                placeIn(list.back(), sourceFile, placed.position);
                ++counts.added;
            } else {
                ++counts.alreadyListed;
            }
        }
    } catch (const std::bad_alloc&) {
        counts.outOfMemory = true;
    }
    return counts;
}

IntakeCounts addLinksFromText(std::vector<LinkItem>& list, LinkIndex& index, std::string_view text,
                              const HostClassifier& classify, std::string_view sourceFile) {
    return addFoundLinks(list, index, findTextLinks(text), classify, SharedText(sourceFile));
}

} // namespace bvlc
