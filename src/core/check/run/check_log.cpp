#include "core/check/run/check_log.h"

#include "core/log/redact.h"
#include "core/text/printable_text.h"

namespace bvlc {

std::string_view supportText(const LinkItem& item) {
    if (item.supported)
        return "host supported";
    if (item.unsupported)
        return "host unsupported";
    return "unknown";
}

std::string startCheckingLine(std::size_t rowCount) {
    return "Start checking " + std::to_string(rowCount) + " links";
}

std::string linkCheckLine(const LinkItem& item, std::string_view attempts) {
    std::string line = "Link check: " + std::to_string(item.result) + " ";
    line += escapeControlCharacters(redactUrlPassword(item.link));
    line += " [";
    line += supportText(item);
    line += "]";
    if (!attempts.empty()) {
        line += " (";
        line += attempts;
        line += ")";
    }
    return line;
}

std::string abortedAtLine(std::size_t index) {
    return "Aborted at " + std::to_string(index);
}

} // namespace bvlc
