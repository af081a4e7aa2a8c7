#pragma once

#include <string_view>

namespace bvlc {

// Calls onLine for each line of text; CR LF, a lone CR and a lone LF all end a line.
// An empty text has no lines; a final line break adds no empty line.
template <typename OnLine> void forEachLine(std::string_view text, OnLine&& onLine) {
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t end = text.find_first_of("\r\n", start);
        if (end == std::string_view::npos) {
            onLine(text.substr(start));
            return;
        }
        onLine(text.substr(start, end - start));
        start = end + 1;
        if (text[end] == '\r' && start < text.size() && text[start] == '\n')
            ++start;
    }
}

// The line without leading and trailing characters of code 32 or below (blanks, tabs, controls).
std::string_view trimLinkLine(std::string_view line);

// True when the text begins with "http://" or "https://", ignoring the case of A to Z.
bool hasWebScheme(std::string_view text);

} // namespace bvlc
