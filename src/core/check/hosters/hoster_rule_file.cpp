#include "core/check/hosters/hoster_rule_file.h"

#include "core/check/hosters/body_pattern_set.h"
#include "core/check/hosters/rule_cost.h"
#include "core/check/hosters/shipped_hoster_rules.h"
#include "core/check/reason.h"
#include "core/text/ascii_case.h"
#include "core/text/printable_text.h"
#include "core/text/text_decoding.h"

#include <cstddef>
#include <nlohmann/json.hpp>
#include <re2/re2.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdint>
#include <fstream>
#include <map>
#include <new>
#include <set>
#include <stdexcept>
#include <utility>

namespace bvlc {

namespace {

using Json = nlohmann::json;

constexpr int Format = 1;
constexpr std::size_t MaxNesting = 64;
constexpr std::int64_t PatternMemory = std::int64_t{2} * 1024 * 1024;
// A message fits a line of a terminal or the status bar; what it quotes of the file is shorter.
constexpr std::size_t MaxMessageBytes = 200;
constexpr std::size_t MaxQuotedBytes = 40;

// A schema fault: where (a JSON pointer) and what.
struct SchemaError : std::runtime_error {
    SchemaError(const std::string& where, const std::string& what)
        : std::runtime_error(where + ": " + what) {}
};

std::string pointer(const std::string& parent, std::string_view key) {
    std::string result = parent + "/";
    for (const char c : key) {
        if (c == '~')
            result += "~0";
        else if (c == '/')
            result += "~1";
        else
            result += c;
    }
    return escapeControlCharacters(result);
}

std::string pointer(const std::string& parent, std::size_t index) {
    return parent + "/" + std::to_string(index);
}

void onlyKeys(const Json& object, const std::string& where, std::initializer_list<std::string_view> allowed) {
    if (!object.is_object())
        throw SchemaError(where.empty() ? "/" : where, "must be an object");
    for (const auto& [key, value] : object.items()) {
        const bool known = std::find(allowed.begin(), allowed.end(), key) != allowed.end();
        if (!known)
            throw SchemaError(pointer(where, key), "unknown key");
    }
}

const Json& required(const Json& object, const std::string& where, std::string_view key) {
    const auto found = object.find(std::string(key));
    if (found == object.end())
        throw SchemaError(where.empty() ? "/" : where, "missing key \"" + std::string(key) + "\"");
    return *found;
}

std::string text(const Json& value, const std::string& where) {
    if (!value.is_string())
        throw SchemaError(where, "must be a string");
    return value.get<std::string>();
}

std::string nonEmptyText(const Json& value, const std::string& where) {
    std::string result = text(value, where);
    if (result.empty())
        throw SchemaError(where, "must not be empty");
    return result;
}

// The hosts of a family share the family's patterns: within one file, a pattern text is compiled
// once, and hosters with the same body patterns share one prepared set of them.
struct CompiledOnce {
    std::map<std::pair<std::string, PatternGroups>, Pattern> patterns;
    std::map<std::string, std::shared_ptr<const BodyPatternSet>> bodySets;
};
thread_local CompiledOnce* compiledInThisFile = nullptr;

class CompiledOnceScope {
public:
    CompiledOnceScope() : m_previous(std::exchange(compiledInThisFile, &m_compiled)) {}
    ~CompiledOnceScope() { compiledInThisFile = m_previous; }
    CompiledOnceScope(const CompiledOnceScope&) = delete;
    CompiledOnceScope& operator=(const CompiledOnceScope&) = delete;

private:
    CompiledOnce m_compiled;
    CompiledOnce* m_previous;
};

// A parse charges each pattern as it is compiled, so that a file over a limit stops at the
// pattern that crosses it instead of compiling thousands of them first.
struct CostMeter {
    std::size_t hoster = 0;
    std::size_t file = 0;
    std::size_t budget = MaxTotalRuleCost; // what this file may take of all rules' limit
};

thread_local CostMeter* activeMeter = nullptr;

class MeterScope {
public:
    explicit MeterScope(CostMeter& meter) : m_previous(activeMeter) { activeMeter = &meter; }
    ~MeterScope() { activeMeter = m_previous; }
    MeterScope(const MeterScope&) = delete;
    MeterScope& operator=(const MeterScope&) = delete;

private:
    CostMeter* m_previous;
};

// A hoster pays for every pattern it matches with; the file only for those it compiles, as one
// compiled pattern serves all the hosters of the file that use it.
void charge(const re2::RE2& compiled, const std::string& where, bool compiledNow) {
    if (activeMeter == nullptr)
        return;
    const std::size_t cost = patternCost(compiled);
    activeMeter->hoster += cost;
    if (compiledNow)
        activeMeter->file += cost;
    if (activeMeter->hoster > MaxHosterRuleCost)
        throw SchemaError(where, "the hoster's rules compile to more than " +
                                     std::to_string(MaxHosterRuleCost) +
                                     " instructions, the limit for one hoster");
    if (activeMeter->file > activeMeter->budget)
        throw SchemaError(where, "with the rules loaded before, the rules compile to more than " +
                                     std::to_string(MaxTotalRuleCost) +
                                     " instructions, the limit for all rules together");
}

Pattern pattern(const Json& value, const std::string& where,
                PatternGroups groups = PatternGroups::NameAndSize) {
    std::string source = text(value, where);
    if (compiledInThisFile != nullptr) {
        const auto known = compiledInThisFile->patterns.find({source, groups});
        if (known != compiledInThisFile->patterns.end()) {
            charge(*known->second, where, false);
            return known->second;
        }
    }
    PatternResult compiled = compilePattern(source, groups);
    if (compiled.error)
        throw SchemaError(where, *compiled.error);
    charge(*compiled.pattern, where, true);
    if (compiledInThisFile != nullptr)
        compiledInThisFile->patterns.emplace(std::pair(std::move(source), groups), compiled.pattern);
    return compiled.pattern;
}

std::shared_ptr<const BodyPatternSet> bodyPatternSet(const std::vector<HosterRule>& rules) {
    if (compiledInThisFile == nullptr)
        return makeBodyPatternSet(rules);
    // Shared patterns are the same objects: their addresses name the set.
    std::string key;
    for (const HosterRule& rule : rules)
        key += std::to_string(reinterpret_cast<std::uintptr_t>(rule.when.body.get())) + ",";
    auto& known = compiledInThisFile->bodySets[key];
    if (!known)
        known = makeBodyPatternSet(rules);
    return known;
}

StatusRange statusRange(const Json& value, const std::string& where) {
    constexpr int Lowest = 100;
    constexpr int Highest = 599;
    StatusRange range;
    if (value.is_number_integer()) {
        range.low = range.high = value.get<int>();
    } else if (value.is_string()) {
        const std::string written = value.get<std::string>();
        const std::size_t dash = written.find('-');
        try {
            if (dash == std::string::npos)
                throw std::invalid_argument("no dash");
            std::size_t lowEnd = 0;
            std::size_t highEnd = 0;
            range.low = std::stoi(written.substr(0, dash), &lowEnd);
            range.high = std::stoi(written.substr(dash + 1), &highEnd);
            if (lowEnd != dash || highEnd != written.size() - dash - 1)
                throw std::invalid_argument("trailing text");
        } catch (const std::logic_error&) {
            throw SchemaError(where, "a status range is written \"500-599\"");
        }
    } else {
        throw SchemaError(where, "must be a status number or a range such as \"500-599\"");
    }
    if (range.low < Lowest || range.high > Highest || range.low > range.high)
        throw SchemaError(where, "statuses run from 100 to 599");
    return range;
}

std::vector<StatusRange> statuses(const Json& value, const std::string& where) {
    std::vector<StatusRange> ranges;
    if (!value.is_array()) {
        ranges.push_back(statusRange(value, where));
        return ranges;
    }
    if (value.empty())
        throw SchemaError(where, "must not be empty");
    for (std::size_t i = 0; i < value.size(); ++i)
        ranges.push_back(statusRange(value[i], pointer(where, i)));
    return ranges;
}

JsonPath ruleJsonPath(const Json& value, const std::string& where) {
    std::optional<JsonPath> parsed = parseJsonPath(text(value, where));
    if (!parsed)
        throw SchemaError(where, "must be a JSON path such as \"$.result.status\" or \"$.files[0].name\"");
    return std::move(*parsed);
}

std::vector<JsonTest> jsonTests(const Json& value, const std::string& where) {
    if (!value.is_object() || value.empty())
        throw SchemaError(where, "must be an object of JSON paths and the patterns their values match");
    std::vector<JsonTest> tests;
    for (const auto& [key, test] : value.items()) {
        const std::string at = pointer(where, key);
        std::optional<JsonPath> parsed = parseJsonPath(key);
        if (!parsed)
            throw SchemaError(at, "is not a JSON path such as \"$.result.status\" or \"$.files[0].name\"");
        tests.push_back(JsonTest{std::move(*parsed), pattern(test, at, PatternGroups::None)});
    }
    return tests;
}

RuleCondition condition(const Json& value, const std::string& where) {
    onlyKeys(value, where, {"status", "final_url", "header", "body", "title", "json"});
    RuleCondition when;
    for (const auto& [key, test] : value.items()) {
        const std::string at = pointer(where, key);
        if (key == "status")
            when.statuses = statuses(test, at);
        else if (key == "final_url")
            when.finalUrl = pattern(test, at);
        else if (key == "header")
            when.header = pattern(test, at);
        else if (key == "body")
            when.body = pattern(test, at);
        else if (key == "json")
            when.json = jsonTests(test, at);
        else
            when.title = pattern(test, at);
    }
    return when;
}

LinkVerdict verdict(const Json& value, const std::string& where) {
    const std::optional<LinkVerdict> found = verdictOfWord(text(value, where));
    if (!found)
        throw SchemaError(where, "must be one of ok, dead, unavailable, try later, blocked, unknown");
    return *found;
}

std::string reason(const Json& value, const std::string& where) {
    std::string key = text(value, where);
    if (!findReason(key))
        throw SchemaError(where, "\"" + escapeControlCharacters(key) +
                                     "\" is not a known reason (docs/hoster-rules.md lists them)");
    return key;
}

HosterRule rule(const Json& value, const std::string& where) {
    onlyKeys(value, where, {"when", "then", "reason", "name_from", "size_from"});
    HosterRule result;
    result.when = condition(required(value, where, "when"), pointer(where, "when"));
    result.then = verdict(required(value, where, "then"), pointer(where, "then"));
    if (value.contains("reason"))
        result.reason = reason(value["reason"], pointer(where, "reason"));
    if (value.contains("name_from"))
        result.nameFrom = ruleJsonPath(value["name_from"], pointer(where, "name_from"));
    if (value.contains("size_from"))
        result.sizeFrom = ruleJsonPath(value["size_from"], pointer(where, "size_from"));
    return result;
}

HosterSample sample(const Json& value, const std::string& where) {
    onlyKeys(value, where, {"link", "then", "reason"});
    HosterSample result;
    result.link = nonEmptyText(required(value, where, "link"), pointer(where, "link"));
    result.expected = verdict(required(value, where, "then"), pointer(where, "then"));
    if (value.contains("reason"))
        result.reason = reason(value["reason"], pointer(where, "reason"));
    return result;
}

std::size_t wholeNumber(const Json& value, const std::string& where, std::size_t highest) {
    if (!value.is_number_integer() || value.get<std::int64_t>() < 1 ||
        value.get<std::int64_t>() > static_cast<std::int64_t>(highest))
        throw SchemaError(where, "must be a whole number from 1 to " + std::to_string(highest));
    return value.get<std::size_t>();
}

// The group that takes an id: the one named "id", or else the first.
void needsIdGroup(const Pattern& found, const std::string& where) {
    if (found->NumberOfCapturingGroups() < 1)
        throw SchemaError(where, "needs a group that takes the id (best named: (?P<id>...))");
}

bool holds(std::string_view text, std::string_view placeholder) {
    return text.find(placeholder) != std::string_view::npos;
}

// "$.files[*]" (a list of entries) or "$.result.files.*" (an object with a member per id).
void jsonPath(ApiCall& api, const Json& value, const std::string& where) {
    const std::string path = nonEmptyText(value, where);
    const bool list = path.ends_with("[*]");
    if (!path.starts_with("$") || (!list && !path.ends_with(".*")))
        throw SchemaError(where, "must be a path such as \"$.files[*]\" or \"$.result.files.*\"");
    const std::size_t suffix = list ? 3 : 2;
    const std::string_view steps = std::string_view(path).substr(1, path.size() - 1 - suffix);
    for (std::size_t at = 0; at < steps.size();) {
        const std::size_t next = std::min(steps.find('.', at + 1), steps.size());
        const std::string_view step = steps.substr(at + 1, next - at - 1);
        if (steps[at] != '.' || step.empty() || step.find_first_of("[]*") != std::string_view::npos)
            throw SchemaError(where, "only member names may lead to the last step, \"[*]\" or \".*\"");
        api.jsonPath.emplace_back(step);
        at = next;
    }
    if (list && api.idField.empty())
        throw SchemaError(where,
                          "a list of entries needs \"id_field\", the member that holds each entry's id");
}

void perId(ApiCall& api, const Json& value, const std::string& where) {
    onlyKeys(value, where, {"json", "id_field", "lines", "rows"});
    const int forms =
        int(value.contains("json")) + int(value.contains("lines")) + int(value.contains("rows"));
    if (forms != 1)
        throw SchemaError(where, "needs one of \"json\", \"lines\" and \"rows\"");
    if (value.contains("rows")) {
        if (value.contains("id_field"))
            throw SchemaError(pointer(where, "id_field"), "belongs to \"json\"");
        api.split = AnswerSplit::Rows;
        api.row = pattern(value["rows"], pointer(where, "rows"), PatternGroups::Id);
        needsIdGroup(api.row, pointer(where, "rows"));
        return;
    }
    if (value.contains("lines")) {
        if (value.contains("id_field"))
            throw SchemaError(pointer(where, "id_field"), "belongs to \"json\"");
        api.split = AnswerSplit::Lines;
        api.lineId = pattern(value["lines"], pointer(where, "lines"), PatternGroups::Id);
        needsIdGroup(api.lineId, pointer(where, "lines"));
        return;
    }
    api.split = AnswerSplit::Json;
    if (value.contains("id_field"))
        api.idField = nonEmptyText(value["id_field"], pointer(where, "id_field"));
    jsonPath(api, value["json"], pointer(where, "json"));
}

void apiCall(Hoster& hoster, const Json& value, const std::string& where) {
    ApiCall& api = hoster.api;
    hoster.apiUrl = nonEmptyText(required(value, where, "url"), pointer(where, "url"));
    hoster.linkId = pattern(required(value, where, "id"), pointer(where, "id"), PatternGroups::Id);
    needsIdGroup(hoster.linkId, pointer(where, "id"));
    if (value.contains("method")) {
        const std::string method = text(value["method"], pointer(where, "method"));
        if (method != "GET" && method != "POST")
            throw SchemaError(pointer(where, "method"), "must be GET or POST");
        api.post = method == "POST";
    }
    if (api.post) {
        api.body = text(required(value, where, "body"), pointer(where, "body"));
        api.contentType = value.contains("content_type")
                              ? nonEmptyText(value["content_type"], pointer(where, "content_type"))
                              : "application/x-www-form-urlencoded";
    } else if (value.contains("body") || value.contains("content_type")) {
        throw SchemaError(where, "\"body\" and \"content_type\" belong to the POST method");
    }
    const std::string request = hoster.apiUrl + '\n' + api.body;
    api.batched = holds(request, "{ids}");
    if (!api.batched && !holds(request, "{id}"))
        throw SchemaError(pointer(where, "url"), "must hold {id} or {ids} (or the POST body must)");
    if (api.batched && holds(request, "{id}"))
        throw SchemaError(pointer(where, "url"), "{id} (one id per call) and {ids} (a batch) do not mix");
    if (value.contains("separator")) {
        if (!api.batched)
            throw SchemaError(pointer(where, "separator"), "belongs to a request with {ids}");
        api.separator = nonEmptyText(value["separator"], pointer(where, "separator"));
    } else {
        api.separator = ",";
    }
    if (value.contains("item")) {
        const std::string at = pointer(where, "item");
        if (!api.batched)
            throw SchemaError(at, "belongs to a request with {ids}");
        api.item = nonEmptyText(value["item"], at);
        if (!holds(api.item, "{id}") || holds(api.item, "{ids}"))
            throw SchemaError(at, "must hold {id} once the id goes in (and no {ids})");
    }
    if (value.contains("max_batch")) {
        const std::string at = pointer(where, "max_batch");
        api.maxBatch = wholeNumber(value["max_batch"], at, MaxApiBatch);
        if (api.maxBatch > 1 && !api.batched)
            throw SchemaError(at, "more than one id per call needs {ids} in the url or the body");
    }
    if (value.contains("per_id"))
        perId(api, value["per_id"], pointer(where, "per_id"));
    else if (api.batched)
        throw SchemaError(
            where, "missing key \"per_id\": a request with {ids} must say how the answer names each id");
}

void check(Hoster& hoster, const Json& value, const std::string& where) {
    onlyKeys(value, where,
             {"request", "max_bytes", "url", "id", "method", "body", "content_type", "separator", "item",
              "max_batch", "per_id"});
    const std::string kind = text(required(value, where, "request"), pointer(where, "request"));
    if (kind == "head")
        hoster.request = RequestKind::Head;
    else if (kind == "page")
        hoster.request = RequestKind::Page;
    else if (kind == "api")
        hoster.request = RequestKind::Api;
    else
        throw SchemaError(pointer(where, "request"), "must be head, page or api");
    if (value.contains("max_bytes"))
        hoster.maxBytes = wholeNumber(value["max_bytes"], pointer(where, "max_bytes"), MaxPageBytes);
    if (hoster.request == RequestKind::Api) {
        apiCall(hoster, value, where);
        return;
    }
    for (const char* key :
         {"url", "id", "method", "body", "content_type", "separator", "item", "max_batch", "per_id"})
        if (value.contains(key))
            throw SchemaError(pointer(where, key), "belongs to the api request");
}

// The last label of a host name is never all digits (nor a 0x number), while every IPv4 literal's
// is: "*.1" or "10.0.0.1" would claim addresses, not a hoster's names.
bool looksNumeric(std::string_view host) {
    const std::string_view last = host.substr(host.rfind('.') + 1);
    const std::string_view digits = last.starts_with("0x") ? last.substr(2) : last;
    const auto isDigit = [&](char c) {
        return last.starts_with("0x") ? std::isxdigit(static_cast<unsigned char>(c)) != 0
                                      : c >= '0' && c <= '9';
    };
    return std::all_of(digits.begin(), digits.end(), isDigit);
}

std::vector<std::string> hosts(const Json& value, const std::string& where) {
    if (!value.is_array() || value.empty())
        throw SchemaError(where, "must be a list of host names");
    std::vector<std::string> result;
    for (std::size_t i = 0; i < value.size(); ++i) {
        const std::string at = pointer(where, i);
        std::string host = asciiLower(nonEmptyText(value[i], at));
        const std::string_view bare = std::string_view(host).substr(host.starts_with("*.") ? 2 : 0);
        const bool plain = !bare.empty() && bare.find_first_of("*/:?# ") == std::string_view::npos;
        if (!plain || bare.find_first_of("[]") != std::string_view::npos)
            throw SchemaError(at, bare.starts_with('[') ? "must be a host name, not an IP address or a number"
                                                        : "must be a host name, or \"*.\" and a host name");
        if (looksNumeric(bare))
            throw SchemaError(at, "must be a host name, not an IP address or a number");
        result.push_back(std::move(host));
    }
    return result;
}

std::vector<HosterSample> samples(const Json& value, const std::string& where) {
    if (!value.is_array())
        throw SchemaError(where, "must be a list of samples");
    std::vector<HosterSample> result;
    for (std::size_t i = 0; i < value.size(); ++i)
        result.push_back(sample(value[i], pointer(where, i)));
    return result;
}

// A service that closed for good needs no request and no rules: its links are dead.
Hoster closedHoster(Hoster result, const Json& value, const std::string& where) {
    for (const char* key : {"check", "rules", "family"})
        if (value.contains(key))
            throw SchemaError(pointer(where, key),
                              "a closed service is asked nothing: no check, rules or family");
    result.request = RequestKind::Closed;
    result.closed = nonEmptyText(value["closed"], pointer(where, "closed"));
    if (value.contains("samples"))
        result.samples = samples(value["samples"], pointer(where, "samples"));
    return result;
}

Hoster hoster(const Json& value, const std::string& where, std::string_view fileName) {
    if (activeMeter != nullptr)
        activeMeter->hoster = 0;
    onlyKeys(value, where, {"name", "hosts", "confirmed", "note", "check", "rules", "samples", "closed"});
    Hoster result;
    result.source = std::string(fileName);
    result.name = nonEmptyText(required(value, where, "name"), pointer(where, "name"));
    result.hosts = hosts(required(value, where, "hosts"), pointer(where, "hosts"));
    if (value.contains("confirmed"))
        result.confirmed = text(value["confirmed"], pointer(where, "confirmed"));
    if (value.contains("note"))
        text(value["note"], pointer(where, "note"));
    if (value.contains("closed"))
        return closedHoster(std::move(result), value, where);
    if (value.contains("check"))
        check(result, value["check"], pointer(where, "check"));
    const Json& rules = required(value, where, "rules");
    const std::string rulesAt = pointer(where, "rules");
    if (!rules.is_array() || rules.empty())
        throw SchemaError(rulesAt, "must be a list of rules");
    for (std::size_t i = 0; i < rules.size(); ++i)
        result.rules.push_back(rule(rules[i], pointer(rulesAt, i)));
    result.bodySet = bodyPatternSet(result.rules);
    if (value.contains("samples"))
        result.samples = samples(value["samples"], pointer(where, "samples"));
    return result;
}

// The family's check with the member's keys laid over it (a member that asks another way takes
// its own check whole), the member's rules before the family's.
Json memberOfFamily(Json member, const Json& family) {
    member.erase("family");
    if (family.contains("check")) {
        Json check = family["check"];
        if (member.contains("check")) {
            const Json& own = member["check"];
            const bool sameRequest =
                own.is_object() && (!own.contains("request") || own["request"] == check["request"]);
            if (sameRequest)
                check.update(own);
            else
                check = own;
        }
        member["check"] = std::move(check);
    }
    Json rules = member.contains("rules") && member["rules"].is_array() ? member["rules"] : Json::array();
    for (const Json& rule : family["rules"])
        rules.push_back(rule);
    member["rules"] = std::move(rules);
    return member;
}

// Families: a name, and the check and rules of a hoster. Each is read as a hoster once, so that
// a fault shows at the family rather than at every member.
HosterFamilies families(const Json& list, std::string_view fileName) {
    const std::string where = "/families";
    if (!list.is_array())
        throw SchemaError(where, "must be a list of families");
    HosterFamilies result;
    std::set<std::string> names;
    for (std::size_t i = 0; i < list.size(); ++i) {
        const std::string at = pointer(where, i);
        const Json& family = list[i];
        onlyKeys(family, at, {"name", "note", "check", "rules"});
        const std::string name = nonEmptyText(required(family, at, "name"), pointer(at, "name"));
        if (!names.insert(name).second)
            throw SchemaError(pointer(at, "name"), "a family of this name is in the file already");
        Json asHoster = family;
        asHoster["hosts"] = Json::array({"family.invalid"});
        required(family, at, "rules");
        hoster(asHoster, at, fileName);
        result.add(name, std::make_shared<const Json>(family));
    }
    return result;
}

const Json& memberFamily(const Json& value, const std::string& where, const HosterFamilies& own,
                         const HosterFamilies& known) {
    const std::string at = pointer(where, "family");
    const std::string name = nonEmptyText(value["family"], at);
    const Json* found = own.find(name);
    if (found == nullptr)
        found = known.find(name);
    if (found == nullptr)
        throw SchemaError(at, "no family \"" + escapeControlCharacters(name) + "\" is known");
    return *found;
}

struct ReadHosters {
    std::vector<Hoster> hosters;
    HosterFamilies families;
};

ReadHosters hosters(const Json& document, std::string_view fileName, const HosterFamilies& known) {
    onlyKeys(document, "", {"format", "families", "hosters"});
    const Json& format = required(document, "", "format");
    if (!format.is_number_integer() || format.get<std::int64_t>() != Format)
        throw SchemaError("/format", "must be 1");
    const Json& list = required(document, "", "hosters");
    if (!list.is_array())
        throw SchemaError("/hosters", "must be a list of hosters");
    ReadHosters result;
    if (document.contains("families"))
        result.families = families(document["families"], fileName);
    std::set<std::string> names;
    for (std::size_t i = 0; i < list.size(); ++i) {
        const std::string at = pointer("/hosters", i);
        const Json& value = list[i];
        if (value.is_object() && value.contains("family")) {
            const Json& family = memberFamily(value, at, result.families, known);
            result.hosters.push_back(hoster(memberOfFamily(value, family), at, fileName));
            result.hosters.back().family = value["family"].get<std::string>();
        } else {
            result.hosters.push_back(hoster(value, at, fileName));
        }
        if (!names.insert(result.hosters.back().name).second)
            throw SchemaError(pointer(at, "name"), "a hoster of this name is in the file already");
    }
    return result;
}

struct Place {
    std::size_t line = 1;
    std::size_t column = 1;
};

Place placeOf(std::string_view text, std::size_t offset) {
    Place place;
    for (std::size_t i = 0; i < std::min(offset, text.size()); ++i) {
        if (text[i] == '\n') {
            ++place.line;
            place.column = 1;
        } else {
            ++place.column;
        }
    }
    return place;
}

std::string placeText(std::string_view text, std::size_t offset) {
    const Place place = placeOf(text, offset);
    return "line " + std::to_string(place.line) + ", column " + std::to_string(place.column);
}

// nlohmann's message without its id and its own (byte-counted) place, and with at most a short
// excerpt of what it read: an unclosed string would otherwise be quoted whole.
std::string parseMessage(const Json::exception& error) {
    std::string_view message = error.what();
    for (const std::string_view cut : {std::string_view("] "), std::string_view(": ")}) {
        const std::size_t at = message.find(cut);
        if (at != std::string_view::npos)
            message.remove_prefix(at + cut.size());
    }
    constexpr std::string_view LastRead = "last read: '";
    const std::size_t quoted = message.find(LastRead);
    if (quoted == std::string_view::npos)
        return shortExcerpt(message, MaxMessageBytes);
    const std::string_view token = message.substr(quoted + LastRead.size());
    return shortExcerpt(message.substr(0, quoted + LastRead.size()), MaxMessageBytes) +
           shortExcerpt(token.substr(0, token.size() - (token.ends_with('\'') ? 1 : 0)), MaxQuotedBytes) +
           "'";
}

// nlohmann's document builder, which remembers where the parse stopped: a number out of range
// comes without a place of its own.
class PlacedDocumentParser : public nlohmann::detail::json_sax_dom_parser<Json> {
public:
    explicit PlacedDocumentParser(Json& document) : json_sax_dom_parser(document) {}
    template <class Exception>
    bool parse_error(std::size_t position, const std::string& lastToken, const Exception& error) {
        m_tokenStart = position >= lastToken.size() ? position - lastToken.size() : 0;
        return json_sax_dom_parser::parse_error(position, lastToken, error);
    }
    // The offset of the token at which the parse stopped.
    std::size_t tokenStart() const { return m_tokenStart; }

private:
    std::size_t m_tokenStart = 0;
};

} // namespace

std::optional<LinkVerdict> verdictOfWord(std::string_view word) {
    static constexpr std::array<std::pair<std::string_view, LinkVerdict>, 6> Words = {{
        {"ok", LinkVerdict::Ok},
        {"dead", LinkVerdict::Dead},
        {"unavailable", LinkVerdict::Unavailable},
        {"try later", LinkVerdict::TryLater},
        {"blocked", LinkVerdict::Blocked},
        {"unknown", LinkVerdict::UnknownStatus},
    }};
    for (const auto& [known, verdict] : Words)
        if (known == word)
            return verdict;
    return std::nullopt;
}

PatternResult compilePattern(std::string_view text, PatternGroups groups) {
    if (text.size() > MaxPatternLength)
        return {nullptr, "pattern longer than " + std::to_string(MaxPatternLength) + " characters"};
    RE2::Options options;
    options.set_log_errors(false);
    options.set_max_mem(PatternMemory);
    // Pages come in any encoding: patterns match bytes, and UTF-8 text in a pattern matches its
    // own bytes on a UTF-8 page.
    options.set_encoding(RE2::Options::EncodingLatin1);
    auto compiled = std::make_shared<const RE2>(re2::StringPiece(text.data(), text.size()), options);
    if (!compiled->ok())
        return {nullptr, "pattern does not compile: " + escapeControlCharacters(compiled->error())};
    const bool id = groups == PatternGroups::Id;
    for (const auto& [name, index] : compiled->NamedCapturingGroups()) {
        if (groups == PatternGroups::None)
            return {
                nullptr,
                "named group \"" + escapeControlCharacters(name) +
                    "\": a JSON test takes no groups (\"name_from\" and \"size_from\" take name and size)"};
        if (id ? name != "id" : name != "name" && name != "size")
            return {nullptr, "named group \"" + escapeControlCharacters(name) + "\": only " +
                                 (id ? "id is" : "name and size are") + " known"};
    }
    return {std::move(compiled), std::nullopt};
}

RuleFileResult parseRuleText(std::string_view text, std::string_view fileName) {
    return parseRuleText(text, fileName, builtInHosterFamilies());
}

RuleFileResult parseRuleText(std::string_view text, std::string_view fileName, const HosterFamilies& known,
                             std::size_t costBudget) {
    const std::string file = escapeControlCharacters(repairUtf8(fileName));
    CostMeter meter;
    meter.budget = costBudget;
    const MeterScope metering(meter);
    if (const auto deep = whereNestedDeeperThan(text, MaxNesting))
        return {{},
                file + ": " + placeText(text, *deep) + ": nested deeper than " + std::to_string(MaxNesting) +
                    " levels"};
    Json document;
    PlacedDocumentParser parser(document);
    try {
        Json::sax_parse(text, &parser);
        const CompiledOnceScope compiledOnce;
        ReadHosters read = hosters(document, fileName, known);
        return {std::move(read.hosters), std::nullopt, std::move(read.families), meter.file};
    } catch (const Json::parse_error& error) {
        const std::size_t offset = error.byte > 0 ? error.byte - 1 : 0;
        return {{}, file + ": " + placeText(text, offset) + ": " + parseMessage(error)};
    } catch (const Json::out_of_range& error) {
        return {{}, file + ": " + placeText(text, parser.tokenStart()) + ": " + parseMessage(error)};
    } catch (const SchemaError& error) {
        return {{}, file + ": " + shortExcerpt(error.what(), MaxMessageBytes)};
    } catch (const Json::exception& error) {
        return {{}, file + ": " + parseMessage(error)};
    } catch (const std::bad_alloc&) {
        return {{}, file + ": not enough memory to read it"};
    }
}

RuleFileResult readRuleFile(const std::filesystem::path& file) {
    return readRuleFile(file, builtInHosterFamilies());
}

RuleFileResult readRuleFile(const std::filesystem::path& file, const HosterFamilies& known,
                            std::size_t costBudget) {
    const std::string name = file.string();
    std::error_code error;
    const std::uintmax_t size = std::filesystem::file_size(file, error);
    if (error)
        return {{}, escapeControlCharacters(name) + ": cannot be read: " + error.message()};
    if (size > MaxRuleFileBytes)
        return {{},
                escapeControlCharacters(name) + ": larger than " +
                    std::to_string(MaxRuleFileBytes / 1024 / 1024) + " MiB, not read"};
    std::ifstream stream(file, std::ios::binary);
    std::string text(static_cast<std::size_t>(size), '\0');
    stream.read(text.data(), static_cast<std::streamsize>(text.size()));
    if (!stream)
        return {{}, escapeControlCharacters(name) + ": cannot be read"};
    return parseRuleText(text, name, known, costBudget);
}

} // namespace bvlc
