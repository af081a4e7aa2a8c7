#include "core/results/list_notice.h"

namespace bvlc {

namespace {

std::string filledIn(std::string_view pattern, std::size_t count, const std::string& listName) {
    std::string text(pattern);
    for (const auto& [mark, value] : {std::pair<std::string_view, std::string>{"{n}", std::to_string(count)},
                                      std::pair<std::string_view, std::string>{"{list}", listName}}) {
        if (const auto at = text.find(mark); at != std::string::npos)
            text.replace(at, mark.size(), value);
    }
    return text;
}

std::string counted(std::string_view one, std::string_view many, std::size_t count,
                    const std::string& listName) {
    return filledIn(count == 1 ? one : many, count, listName);
}

} // namespace

std::optional<DesktopNotice> listNotice(const ListNews& news, const NoticeWords& words) {
    if (news.newlyDead == 0 && news.backOnline == 0)
        return std::nullopt;
    if (news.newlyDead == 0)
        return DesktopNotice{counted(words.backInOne, words.backInMany, news.backOnline, news.listName), {}};
    DesktopNotice notice{counted(words.diedOne, words.diedMany, news.newlyDead, news.listName), {}};
    if (news.backOnline > 0)
        notice.body = counted(words.backOne, words.backMany, news.backOnline, news.listName);
    return notice;
}

} // namespace bvlc
