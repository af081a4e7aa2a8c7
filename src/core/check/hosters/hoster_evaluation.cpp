#include "core/check/hosters/hoster_evaluation.h"

#include "core/check/hosters/body_pattern_set.h"
#include "core/check/hosters/page_text.h"
#include "core/check/hosters/size_text.h"
#include "core/check/reason.h"

#include <nlohmann/json.hpp>
#include <re2/re2.h>

#include <algorithm>
#include <array>
#include <vector>

namespace bvlc {

namespace {

constexpr std::size_t MatchExcerptBytes = 100;
constexpr std::size_t LongestSizeText = 64;

// What one test's match gave: the text to show and any named groups.
struct Match {
    std::string_view shown;
    std::string jsonShown; // a JSON test's "path = value", shown in place of shown
    std::string_view said; // where it was found, as the evidence says it: "page says", "header"
    bool aboutBody = false;
    std::string_view name;
    std::string_view size;
    bool hasName = false;
    bool hasSize = false;
};

std::optional<Match> find(const re2::RE2& pattern, std::string_view text) {
    const int groups = pattern.NumberOfCapturingGroups();
    std::vector<re2::StringPiece> found(static_cast<std::size_t>(groups) + 1);
    if (!pattern.Match(re2::StringPiece(text.data(), text.size()), 0, text.size(), re2::RE2::UNANCHORED,
                       found.data(), groups + 1))
        return std::nullopt;
    const auto view = [](const re2::StringPiece& piece) {
        return std::string_view(piece.data(), piece.size());
    };
    Match match;
    match.shown = view(found[0]);
    for (const auto& [groupName, index] : pattern.NamedCapturingGroups()) {
        const re2::StringPiece& piece = found[static_cast<std::size_t>(index)];
        if (piece.data() == nullptr)
            continue;
        if (groupName == "name") {
            match.name = view(piece);
            match.hasName = true;
        } else {
            match.size = view(piece);
            match.hasSize = true;
        }
    }
    return match;
}

std::optional<Match> findInHeaderLines(const re2::RE2& pattern, std::string_view headers) {
    while (!headers.empty()) {
        const std::size_t end = headers.find("\r\n");
        const std::string_view line = headers.substr(0, end);
        if (auto match = find(pattern, line)) {
            match->shown = line;
            return match;
        }
        if (end == std::string_view::npos)
            break;
        headers.remove_prefix(end + 2);
    }
    return std::nullopt;
}

// The body read as JSON once, when the first rule asks for it.
class BodyJson {
public:
    explicit BodyJson(std::string_view body) : m_body(body) {}

    // Null when the body is not JSON.
    const nlohmann::json* document() {
        if (!m_parsed)
            m_parsed = nlohmann::json::parse(m_body, nullptr, false);
        return m_parsed->is_discarded() ? nullptr : &*m_parsed;
    }

private:
    std::string_view m_body;
    std::optional<nlohmann::json> m_parsed;
};

std::optional<Match> findJson(const JsonTest& test, BodyJson& body) {
    const nlohmann::json* document = body.document();
    const nlohmann::json* value = document ? valueAt(*document, test.path) : nullptr;
    const std::optional<std::string> text = value ? jsonValueText(*value) : std::nullopt;
    if (!text || !test.value->Match(re2::StringPiece(text->data(), text->size()), 0, text->size(),
                                    re2::RE2::ANCHOR_BOTH, nullptr, 0))
        return std::nullopt;
    Match match;
    match.jsonShown = test.path.written + " = " + *text;
    match.said = "answer says";
    match.aboutBody = true;
    return match;
}

bool statusFits(const std::vector<StatusRange>& ranges, int status) {
    return ranges.empty() || std::any_of(ranges.begin(), ranges.end(), [status](const StatusRange& range) {
               return status >= range.low && status <= range.high;
           });
}

// The matches of a rule whose every test held, the most telling first.
std::optional<std::vector<Match>> ruleMatches(const RuleCondition& when, const PageAnswer& answer,
                                              std::string_view title, BodyJson& json) {
    if (!statusFits(when.statuses, answer.status))
        return std::nullopt;
    std::vector<Match> matches;
    const auto test = [&](const Pattern& pattern, auto&& finder) {
        if (!pattern)
            return true;
        std::optional<Match> match = finder(*pattern);
        if (match)
            matches.push_back(*match);
        return match.has_value();
    };
    const auto from = [](std::optional<Match> match, std::string_view said, std::string_view shown = {}) {
        if (match) {
            match->said = said;
            if (!shown.empty())
                match->shown = shown;
        }
        return match;
    };
    const bool holds =
        test(when.header,
             [&](const re2::RE2& p) { return from(findInHeaderLines(p, answer.headers), "header"); }) &&
        test(when.title, [&](const re2::RE2& p) { return from(find(p, title), "title says"); }) &&
        test(when.finalUrl,
             [&](const re2::RE2& p) { return from(find(p, answer.finalUrl), "address", answer.finalUrl); }) &&
        test(when.body, [&](const re2::RE2& p) {
            auto match = from(find(p, answer.body), "page says");
            if (match)
                match->aboutBody = true;
            return match;
        });
    if (!holds)
        return std::nullopt;
    for (const JsonTest& jsonTest : when.json) {
        std::optional<Match> match = findJson(jsonTest, json);
        if (!match)
            return std::nullopt;
        matches.push_back(std::move(*match));
    }
    // The body's match tells most about the page, so it is shown when there is one.
    std::stable_partition(matches.begin(), matches.end(), [](const Match& match) { return match.aboutBody; });
    return matches;
}

std::string evidence(const Hoster& hoster, const std::string& reason, LinkVerdict verdict,
                     const std::vector<Match>& matches, const PageAnswer& answer) {
    std::string text(!reason.empty()              ? reasonWords(reason)
                     : verdict == LinkVerdict::Ok ? std::string_view("file found")
                                                  : std::string_view("rule matched"));
    const Match* first = matches.empty() ? nullptr : &matches.front();
    const std::string_view shown = first == nullptr            ? std::string_view()
                                   : !first->jsonShown.empty() ? std::string_view(first->jsonShown)
                                                               : first->shown;
    text += ReasonSeparator;
    // An API's answer is no page, whatever the test that read it.
    const std::string_view said = hoster.request == RequestKind::Api && first != nullptr && first->aboutBody
                                      ? "answer says"
                                  : first ? first->said
                                          : "";
    if (!shown.empty())
        text += std::string(said) + " '" + displayText(shown, MatchExcerptBytes) + "'";
    else
        text += "status " + std::to_string(answer.status);
    return hosterEvidence(hoster, text);
}

// Name and size where the rule's JSON paths say; what they do not find is left to the groups.
void takeFromJson(const HosterRule& rule, BodyJson& json, RuleVerdict& result) {
    const nlohmann::json* document = rule.nameFrom || rule.sizeFrom ? json.document() : nullptr;
    if (document == nullptr)
        return;
    const auto textAt = [&](const JsonPath& path) -> std::optional<std::string> {
        const nlohmann::json* value = valueAt(*document, path);
        return value ? jsonValueText(*value) : std::nullopt;
    };
    if (rule.nameFrom)
        if (const auto name = textAt(*rule.nameFrom); name && !name->empty())
            result.fileName = displayText(*name, MaxFileNameBytes);
    if (rule.sizeFrom)
        if (const auto size = textAt(*rule.sizeFrom); size && size->size() <= LongestSizeText)
            result.fileSize = parseSizeText(*size);
}

} // namespace

bool rulesConfirmed(const Hoster& hoster) {
    return !hoster.confirmed.empty() && !hoster.confirmed.starts_with("unconfirmed");
}

std::string hosterEvidence(const Hoster& hoster, std::string_view text) {
    constexpr std::size_t LongestDate = 24;
    const std::string trust = rulesConfirmed(hoster)
                                  ? " (rules confirmed " + displayText(hoster.confirmed, LongestDate) + ")"
                                  : std::string(" (rules unconfirmed)");
    const std::string said =
        displayText(hoster.name + ": " + std::string(text), MaxEvidenceBytes - trust.size());
    return said + trust;
}

RuleVerdict evaluateHoster(const Hoster& hoster, const PageAnswer& answer) {
    const std::string_view title = pageTitle(answer.body);
    BodyJson json(answer.body);
    const std::optional<std::vector<bool>> possible =
        hoster.bodySet
            ? std::optional(bodyPatternsThatMatch(*hoster.bodySet, hoster.rules.size(), answer.body))
            : std::nullopt;
    for (std::size_t i = 0; i < hoster.rules.size(); ++i) {
        const HosterRule& rule = hoster.rules[i];
        if (possible && !(*possible)[i])
            continue;
        const std::optional<std::vector<Match>> matches = ruleMatches(rule.when, answer, title, json);
        if (!matches)
            continue;
        RuleVerdict result{rule.then,
                           rule.reason,
                           evidence(hoster, rule.reason, rule.then, *matches, answer),
                           {},
                           std::nullopt};
        takeFromJson(rule, json, result);
        for (const Match& match : *matches) {
            if (match.hasName && result.fileName.empty())
                result.fileName = displayText(match.name, MaxFileNameBytes);
            if (match.hasSize && !result.fileSize && match.size.size() <= LongestSizeText)
                result.fileSize = parseSizeText(match.size);
        }
        return result;
    }
    RuleVerdict unknown;
    unknown.reason = "page-not-recognised";
    unknown.evidence =
        hosterEvidence(hoster, std::string(reasonWords(unknown.reason)) + std::string(ReasonSeparator) +
                                   "status " + std::to_string(answer.status) +
                                   (answer.finalUrl.empty() ? "" : ", " + std::string(answer.finalUrl)));
    return unknown;
}

} // namespace bvlc
