#include "core/check/hosters/json_path.h"

#include <nlohmann/json.hpp>

#include <charconv>

namespace bvlc {

namespace {

constexpr std::size_t LongestIndex = 9;

std::optional<std::size_t> indexOf(std::string_view digits) {
    std::size_t index = 0;
    if (digits.empty() || digits.size() > LongestIndex)
        return std::nullopt;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), index);
    if (error != std::errc() || end != digits.data() + digits.size())
        return std::nullopt;
    return index;
}

} // namespace

std::optional<JsonPath> parseJsonPath(std::string_view text) {
    if (!text.starts_with('$'))
        return std::nullopt;
    JsonPath path{std::string(text), {}};
    std::string_view rest = text.substr(1);
    while (!rest.empty()) {
        if (rest.front() == '.') {
            const std::size_t end = std::min(rest.find_first_of(".[", 1), rest.size());
            const std::string_view name = rest.substr(1, end - 1);
            if (name.empty() || name.find_first_of("]*") != std::string_view::npos)
                return std::nullopt;
            path.steps.emplace_back(std::string(name));
            rest.remove_prefix(end);
        } else if (rest.front() == '[') {
            const std::size_t close = rest.find(']');
            const std::optional<std::size_t> index =
                close == std::string_view::npos ? std::nullopt : indexOf(rest.substr(1, close - 1));
            if (!index)
                return std::nullopt;
            path.steps.emplace_back(*index);
            rest.remove_prefix(close + 1);
        } else {
            return std::nullopt;
        }
    }
    return path;
}

const nlohmann::json* valueAt(const nlohmann::json& document, const JsonPath& path) {
    const nlohmann::json* node = &document;
    for (const auto& step : path.steps) {
        if (const auto* name = std::get_if<std::string>(&step)) {
            if (!node->is_object())
                return nullptr;
            const auto found = node->find(*name);
            if (found == node->end())
                return nullptr;
            node = &*found;
        } else {
            const std::size_t index = std::get<std::size_t>(step);
            if (!node->is_array() || index >= node->size())
                return nullptr;
            node = &(*node)[index];
        }
    }
    return node;
}

std::optional<std::size_t> whereNestedDeeperThan(std::string_view text, std::size_t levels) {
    std::size_t depth = 0;
    bool inString = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            if (c == '\\')
                ++i;
            else if (c == '"')
                inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > levels)
                return i;
        } else if ((c == ']' || c == '}') && depth > 0) {
            --depth;
        }
    }
    return std::nullopt;
}

std::optional<std::string> jsonValueText(const nlohmann::json& value) {
    if (value.is_string())
        return value.get<std::string>();
    if (value.is_structured())
        return std::nullopt;
    return value.dump();
}

} // namespace bvlc
