#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace bvlc {

// The words that, in a page's title or first heading, say that the file is gone. English and
// German, lower case; README lists them.
std::span<const std::string_view> goneWords();

// Looks at an HTML page's <title> and its first <h1> or <h2> only (in the page's first
// GonePageScanBytes), entities decoded, letter case ignored, and says whether either holds one of
// goneWords() as a whole word of the page's own words: one joined to others by ".", "_", "-" or
// "/" ("404.zip", "deleted_scenes.mkv") is part of a file's name, not a statement. Returns that title or
// heading as evidence; nothing when neither says so. A page that merely is HTML says nothing: many hosts
// serve a landing page for a live file.
std::optional<std::string> pageSaysFileIsGone(std::string_view html);

inline constexpr std::size_t GonePageScanBytes = std::size_t{64} * 1024;

} // namespace bvlc
