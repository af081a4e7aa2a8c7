#include "core/report/report_words.h"

#include "core/check/reason.h"
#include "core/check/run/check_record.h"
#include "core/check/verdict/link_verdict.h"
#include "core/check/verdict/status_meaning.h"
#include "core/platform/app_version.h"
#include "core/results/verdict_group.h"
#include "core/text/printable_text.h"
#include "core/text/text_decoding.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <numeric>

namespace bvlc {

std::string fileSizeWords(std::int64_t bytes) {
    if (bytes <= 0)
        return {};
    if (bytes < 1024)
        return std::to_string(bytes) + (bytes == 1 ? " byte" : " bytes");
    constexpr std::array<const char*, 6> Units{"KB", "MB", "GB", "TB", "PB", "EB"};
    double value = static_cast<double>(bytes) / 1024;
    std::size_t unit = 0;
    // 1023.6 KB would be written "1024 KB"; it is 1.0 MB.
    while (value >= 1023.5 && unit + 1 < Units.size()) {
        value /= 1024;
        ++unit;
    }
    std::array<char, 32> text{};
    std::snprintf(text.data(), text.size(), value < 100 ? "%.1f %s" : "%.0f %s", value, Units[unit]);
    return text.data();
}

std::string verdictWords(const LinkItem& item) {
    return withReasonWords(rowStatusWords(item), item.reason);
}

std::string_view verdictChangeWords(const LinkItem& item) {
    switch (lastVerdictChange(item)) {
    case VerdictChange::NewlyDead:
        return "newly dead";
    case VerdictChange::BackOnline:
        return "back online";
    case VerdictChange::Changed:
        return "changed";
    case VerdictChange::None:
        break;
    }
    return {};
}

std::vector<std::size_t> worstFirstOrder(const std::vector<LinkItem>& rows) {
    std::vector<int> rank(rows.size());
    for (std::size_t i = 0; i < rows.size(); ++i) {
        // The status column's order puts OK first; a report puts it last.
        const int sortRank = verdictSortRank(linkVerdict(rows[i]));
        rank[i] = sortRank == 0 ? 100 : sortRank;
    }
    std::vector<std::size_t> order(rows.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    std::stable_sort(order.begin(), order.end(),
                     [&](std::size_t a, std::size_t b) { return rank[a] < rank[b]; });
    return order;
}

std::string markupText(std::string_view text) {
    const std::string clean = escapeControlCharacters(repairUtf8(text), "\t\r\n");
    std::string out;
    out.reserve(clean.size());
    for (const char c : clean) {
        switch (c) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '"':
            out += "&quot;";
            break;
        case '\'':
            out += "&#39;";
            break;
        default:
            out += c;
        }
    }
    return out;
}

std::string programVersionText() {
    const AppVersion version = getExeFileVersion();
    return std::to_string(version.major()) + '.' + std::to_string(version.minor()) + '.' +
           std::to_string(version.release());
}

} // namespace bvlc
