/*
 * Cuts a byte buffer into owned strings by repeatedly taking the text before the next break.
 */
#include "core/update/text_lines.h"

#include <string_view>

namespace bvlc {

std::vector<std::string> splitTextLines(std::span<const std::uint8_t> utf8) {
    std::string_view text(reinterpret_cast<const char*>(utf8.data()), utf8.size());
    if (text.starts_with("\xEF\xBB\xBF")) {
        text.remove_prefix(3);
    }
    std::vector<std::string> lines;
    while (!text.empty()) {
        const auto end = text.find_first_of("\r\n");
        lines.emplace_back(text.substr(0, end));
        if (end == std::string_view::npos) {
            break;
        }
        // CR LF counts as one break: "a\r\nb" gives two lines, but "a\n\rb" gives three, the
        // middle one empty.
        const bool crlf = text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n';
        text.remove_prefix(end + (crlf ? 2 : 1));
    }
    return lines;
}

} // namespace bvlc
