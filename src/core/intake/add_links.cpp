#include "core/intake/add_links.h"

#include "core/intake/web_link_scanner.h"

#include <algorithm>
#include <new>
#include <string>
#include <unordered_map>

namespace bvlc {

namespace {

// The part of a link that decides its host: from the scheme up to the end of the authority.
std::string_view AuthorityPrefix(std::string_view link) {
    const std::size_t authority = link.find("://") + 3;
    return link.substr(0, link.find_first_of("/?#\\", authority));
}

// Host look-ups cost a URL parse; a paste usually holds many links of few hosts. The look-up is
// given only the authority prefix, so a link's marks follow from its own host alone: a path that
// the URL parser refuses must neither lose its host's marks nor hand an empty host to the links
// after it that share the prefix.
class THostCache {
public:
    explicit THostCache(const HostClassifier& classify) : classify_(classify) {}
    THostSupport operator()(std::string_view link) {
        const std::string_view key = AuthorityPrefix(link);
        const auto found = known_.find(key);
        if (found != known_.end())
            return found->second;
        const THostSupport support = classify_(key);
        known_.emplace(key, support);
        return support;
    }

private:
    struct Hash {
        using is_transparent = void;
        std::size_t operator()(std::string_view text) const { return std::hash<std::string_view>{}(text); }
    };
    const HostClassifier& classify_;
    std::unordered_map<std::string, THostSupport, Hash, std::equal_to<>> known_;
};

// List and index change together or not at all, so that running out of memory half-way through
// an append leaves them in step.
bool AppendIfNew(std::vector<TLinkItem>& list, TLinkIndex& index, std::string link, THostSupport support) {
    if (!index.Insert(link))
        return false;
    try {
        list.emplace_back();
    } catch (const std::bad_alloc&) {
        index.Erase(link);
        throw;
    }
    TLinkItem& item = list.back();
    item.Link = std::move(link);
    item.Supported = support.Supported;
    item.Unsupported = support.Unsupported;
    return true;
}

// Room for the links found, growing geometrically so that many small pastes stay linear. Room is
// only a speed-up: without it the rows are appended one by one all the same.
void TryReserve(std::vector<TLinkItem>& list, TLinkIndex& index, std::size_t found) {
    if (list.size() + found <= list.capacity())
        return;
    const std::size_t room = std::max(list.size() + found, 2 * list.capacity());
    try {
        list.reserve(room);
        index.Reserve(room);
    } catch (const std::bad_alloc&) {
        // the rows are appended one by one below, as far as memory goes
    }
}

// Every link of text; memory runs out at the worst on a link, never on blank lines.
std::vector<std::string> FindLinks(std::string_view text, TIntakeCounts& counts) {
    std::vector<std::string> links;
    try {
        ForEachWebLink(text, [&](std::string&& link) { links.push_back(std::move(link)); });
    } catch (const std::bad_alloc&) {
        counts.OutOfMemory = true;
    }
    return links;
}

} // namespace

TIntakeCounts AddLinksFromText(std::vector<TLinkItem>& list, TLinkIndex& index, std::string_view text,
                               const HostClassifier& classify) {
    TIntakeCounts counts;
    std::vector<std::string> links = FindLinks(text, counts);
    TryReserve(list, index, links.size());
    try {
        THostCache hostSupport(classify);
        for (std::string& link : links) {
            const THostSupport support = hostSupport(link); // before the index changes: it may throw
            if (AppendIfNew(list, index, std::move(link), support))
                ++counts.Added;
            else
                ++counts.AlreadyListed;
        }
    } catch (const std::bad_alloc&) {
        counts.OutOfMemory = true;
    }
    return counts;
}

} // namespace bvlc
