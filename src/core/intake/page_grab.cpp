#include "core/intake/page_grab.h"

#include "core/intake/add_links.h"
#include "core/intake/page_links.h"

namespace bvlc {

PageGrab pageGrabOf(std::string_view page, const FetchedPage& fetched, const HostClassifier& classify,
                    bool keepEveryLink) {
    PageGrab grab;
    grab.page = page;
    if (fetched.failure) {
        grab.failure = fetched.failure;
        return grab;
    }
    for (std::string& link : linksOfPage(fetched.html, fetched.url)) {
        if (keepEveryLink || classify(link).supported)
            grab.links.push_back(std::move(link));
        else
            ++grab.leftOut;
    }
    return grab;
}

PageGrab grabPageLinks(std::string_view page, const PageFetchOptions& options, const HostClassifier& classify,
                       bool keepEveryLink) {
    return pageGrabOf(page, fetchPage(page, options), classify, keepEveryLink);
}

IntakeCounts addPageLinks(std::vector<LinkItem>& list, LinkIndex& index, const PageGrab& grab,
                          const HostClassifier& classify) {
    std::string text;
    for (const std::string& link : grab.links) {
        text += link;
        text += '\n';
    }
    const std::size_t before = list.size();
    const IntakeCounts counts = addLinksFromText(list, index, text, classify);
    const SharedText page(grab.page);
    for (std::size_t row = before; row < list.size(); ++row)
        list[row].source.page = page;
    return counts;
}

} // namespace bvlc
