#include "core/check/hosters/size_text.h"

#include "core/check/http/header_value.h"
#include "core/text/ascii_case.h"

#include <array>
#include <cmath>
#include <cstdlib>
#include <string>

namespace bvlc {

namespace {

constexpr double LargestSize = 4611686018427387904.0; // 2^62

std::optional<double> unitFactor(std::string_view unit) {
    const std::string lowered = asciiLower(unit);
    if (lowered.empty() || lowered == "b" || lowered == "byte" || lowered == "bytes")
        return 1.0;
    static constexpr std::array<char, 4> Prefixes = {'k', 'm', 'g', 't'};
    double factor = 1.0;
    for (const char prefix : Prefixes) {
        factor *= 1024.0;
        if (lowered == std::string{prefix, 'b'} || lowered == std::string{prefix, 'i', 'b'})
            return factor;
    }
    return std::nullopt;
}

// The number with its grouping marks dropped and a "." as its decimal mark.
std::optional<std::string> plainNumber(std::string_view digits) {
    const std::size_t lastComma = digits.rfind(',');
    const std::size_t lastDot = digits.rfind('.');
    std::size_t decimal = std::string_view::npos;
    if (lastComma != std::string_view::npos && lastDot != std::string_view::npos)
        decimal = std::max(lastComma, lastDot);
    else if (lastComma != std::string_view::npos && digits.find(',') == lastComma)
        decimal = lastComma;
    else if (lastDot != std::string_view::npos && digits.find('.') == lastDot)
        decimal = lastDot;
    std::string plain;
    for (std::size_t i = 0; i < digits.size(); ++i) {
        const char c = digits[i];
        if (i == decimal)
            plain += '.';
        else if (c >= '0' && c <= '9')
            plain += c;
        else if (c != ',' && c != '.')
            return std::nullopt;
    }
    if (plain.empty() || plain == ".")
        return std::nullopt;
    return plain;
}

} // namespace

std::optional<std::int64_t> parseSizeText(std::string_view text) {
    text = withoutBlanks(text);
    std::size_t numberEnd = 0;
    while (numberEnd < text.size() && ((text[numberEnd] >= '0' && text[numberEnd] <= '9') ||
                                       text[numberEnd] == ',' || text[numberEnd] == '.'))
        ++numberEnd;
    if (numberEnd == 0 || numberEnd > 40)
        return std::nullopt;
    const std::optional<std::string> number = plainNumber(text.substr(0, numberEnd));
    const std::optional<double> factor = unitFactor(withoutBlanks(text.substr(numberEnd)));
    if (!number || !factor)
        return std::nullopt;
    const double bytes = std::strtod(number->c_str(), nullptr) * *factor;
    if (!std::isfinite(bytes) || bytes >= LargestSize)
        return std::nullopt;
    return static_cast<std::int64_t>(std::llround(bytes));
}

} // namespace bvlc
