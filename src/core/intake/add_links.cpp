#include "core/intake/add_links.h"

#include "core/intake/link_text.h"

#include <algorithm>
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
    const HostClassifier& classify_;
    std::unordered_map<std::string_view, THostSupport> known_; // views into the text being added
};

// Room for every line of text at once, growing geometrically so that many small pastes stay linear.
void ReserveForLines(std::vector<TLinkItem>& list, TLinkIndex& index, std::string_view text) {
    const std::size_t lines = static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n')) + 1;
    if (list.size() + lines > list.capacity()) {
        const std::size_t room = std::max(list.size() + lines, 2 * list.capacity());
        list.reserve(room);
        index.Reserve(room);
    }
}

} // namespace

std::size_t AddLinksFromText(std::vector<TLinkItem>& list, TLinkIndex& index, std::string_view text,
                             const HostClassifier& classify) {
    ReserveForLines(list, index, text);
    THostCache hostSupport(classify);
    std::size_t added = 0;
    ForEachLine(text, [&](std::string_view line) {
        const std::string_view candidate = TrimLinkLine(line);
        if (!HasWebScheme(candidate))
            return;
        const THostSupport support = hostSupport(candidate); // before the index changes: it may throw
        if (!index.Insert(std::string(candidate)))
            return;
        TLinkItem item;
        item.Link = std::string(candidate);
        item.Supported = support.Supported;
        item.Unsupported = support.Unsupported;
        list.push_back(std::move(item));
        ++added;
    });
    return added;
}

} // namespace bvlc
