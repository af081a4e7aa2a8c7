#pragma once

#include <string>
#include <string_view>

namespace bvlc {

// The HTML report's style sheet: light by default, dark where the reader's system asks for it,
// plain black on white in print; the verdicts' colours for both.
std::string reportStyleSheet();

// The HTML report's script: sorting by any column, filtering by verdict and text, and both kept in
// the page's address ("#sort=size&order=desc&verdict=dead&text=mega"), so a view can be linked.
// The page is whole without it.
std::string_view reportScript();

} // namespace bvlc
