#pragma once

#include <nlohmann/json_fwd.hpp>

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

// A path into a JSON answer, "$.result.files[0].name": rules read an API's answer by its members'
// names, so the order the server writes them in does not matter.
namespace bvlc {

struct JsonPath {
    std::string written;                                       // as the rule file gives it
    std::vector<std::variant<std::string, std::size_t>> steps; // a member's name or a list index
};

// A path is "$" followed by ".name" and "[index]" steps; nothing when the text is none.
std::optional<JsonPath> parseJsonPath(std::string_view text);

// The value the path leads to; null when a step is missing.
const nlohmann::json* valueAt(const nlohmann::json& document, const JsonPath& path);

// Where JSON text first nests deeper than `levels` lists and objects, if it does: nlohmann parses
// any depth, but writes a value back out by recursion, so an answer nested too deep is refused
// before it is read.
std::optional<std::size_t> whereNestedDeeperThan(std::string_view text, std::size_t levels);

// A value as a test sees it: a string as it is, a number, true, false or null as JSON writes
// it; nothing for an object or a list (a test names the member it means).
std::optional<std::string> jsonValueText(const nlohmann::json& value);

} // namespace bvlc
