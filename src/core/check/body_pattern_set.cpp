#include "core/check/body_pattern_set.h"

#include <re2/re2.h>
#include <re2/set.h>

#include <cstddef>

namespace bvlc {

namespace {

constexpr std::int64_t SetMemory = std::int64_t{16} * 1024 * 1024;

} // namespace

struct BodyPatternSet {
    explicit BodyPatternSet(const RE2::Options& options) : set(options, RE2::UNANCHORED) {}
    RE2::Set set;
    std::vector<std::size_t> ruleOfEntry; // the rule each entry of the set belongs to
};

std::shared_ptr<const BodyPatternSet> makeBodyPatternSet(const std::vector<HosterRule>& rules) {
    RE2::Options options;
    options.set_log_errors(false);
    options.set_max_mem(SetMemory);
    options.set_encoding(RE2::Options::EncodingLatin1);
    auto built = std::make_shared<BodyPatternSet>(options);
    for (std::size_t i = 0; i < rules.size(); ++i) {
        const Pattern& body = rules[i].when.body;
        if (!body)
            continue;
        // The same options as the pattern's own, so the set matches what the pattern matches.
        if (built->set.Add(body->pattern(), nullptr) < 0)
            return nullptr;
        built->ruleOfEntry.push_back(i);
    }
    if (built->ruleOfEntry.size() < 2 || !built->set.Compile())
        return nullptr;
    return built;
}

std::optional<std::vector<bool>> bodyPatternsThatMatch(const BodyPatternSet& set, std::size_t ruleCount,
                                                       std::string_view body) {
    std::vector<int> matched;
    RE2::Set::ErrorInfo error{};
    set.set.Match(re2::StringPiece(body.data(), body.size()), &matched, &error);
    if (error.kind != RE2::Set::kNoError)
        return std::nullopt;
    std::vector<bool> possible(ruleCount, true);
    for (const std::size_t rule : set.ruleOfEntry)
        possible[rule] = false;
    for (const int entry : matched)
        possible[set.ruleOfEntry[static_cast<std::size_t>(entry)]] = true;
    return possible;
}

} // namespace bvlc
