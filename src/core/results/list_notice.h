#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace bvlc {

// What a check of a named list changed, for the desktop notice.
struct ListNews {
    std::string listName;
    std::size_t newlyDead = 0;
    std::size_t backOnline = 0;
};

// A desktop notification's two texts.
struct DesktopNotice {
    std::string summary;
    std::string body; // empty when the summary says it all
};

// The notice's words in one language, UTF-8: "{n}" stands for the count, "{list}" for the name.
struct NoticeWords {
    std::string_view diedOne;
    std::string_view diedMany;
    std::string_view backInOne; // the summary when none died
    std::string_view backInMany;
    std::string_view backOne; // the body beside deaths
    std::string_view backMany;
};

inline constexpr NoticeWords EnglishNoticeWords{
    "1 link died in \u2018{list}\u2019",
    "{n} links died in \u2018{list}\u2019",
    "1 link came back in \u2018{list}\u2019",
    "{n} links came back in \u2018{list}\u2019",
    "1 link came back.",
    "{n} links came back.",
};

// "3 links died in ‘Forum A’", with "2 links came back." below it when some did too; only
// "2 links came back in ‘Forum A’" when none died. Nothing when nothing changed.
std::optional<DesktopNotice> listNotice(const ListNews& news, const NoticeWords& words = EnglishNoticeWords);

// The application name the notices carry (their sender, as the desktop lists it).
inline constexpr std::string_view NoticeApplicationName = "Brantevo Link Checker";

} // namespace bvlc
