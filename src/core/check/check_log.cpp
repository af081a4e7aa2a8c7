#include "core/check/check_log.h"

#include "core/check/printable_text.h"
#include "core/log/redact.h"

namespace bvlc {

std::string_view SupportText(const TLinkItem& item) {
    if (item.Supported)
        return "host supported";
    if (item.Unsupported)
        return "host unsupported";
    return "unknown";
}

std::string StartCheckingLine(std::size_t rowCount) {
    return "Start checking " + std::to_string(rowCount) + " links";
}

std::string LinkCheckLine(const TLinkItem& item, std::string_view attempts) {
    std::string line = "Link check: " + std::to_string(item.Result) + " ";
    line += EscapeControlCharacters(RedactUrlPassword(item.Link));
    line += " [";
    line += SupportText(item);
    line += "]";
    if (!attempts.empty()) {
        line += " (";
        line += attempts;
        line += ")";
    }
    return line;
}

std::string AbortedAtLine(std::size_t index) {
    return "Aborted at " + std::to_string(index);
}

} // namespace bvlc
