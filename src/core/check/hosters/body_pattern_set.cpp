#include "core/check/hosters/body_pattern_set.h"

#include "core/check/hosters/literal_scan.h"

#include <re2/filtered_re2.h>
#include <re2/re2.h>
#include <re2/set.h>

#include <cstddef>

namespace bvlc {

namespace {

constexpr std::int64_t SetMemory = std::int64_t{16} * 1024 * 1024;
// Shorter literals occur on nearly every page: they would let every pattern through.
constexpr int ShortestLiteral = 3;
// Up to this many patterns that pass the literal filter are tried one by one; more take one pass
// of the automaton together, so a page never costs more passes than this.
constexpr std::size_t MostSinglePasses = 2;

RE2::Options bodyOptions() {
    // The same options as each pattern's own, so that together they match what each matches.
    RE2::Options options;
    options.set_log_errors(false);
    options.set_max_mem(SetMemory);
    options.set_encoding(RE2::Options::EncodingLatin1);
    return options;
}

} // namespace

struct BodyPatternSet {
    BodyPatternSet() : filter(ShortestLiteral), set(bodyOptions(), RE2::UNANCHORED) {}
    // Which literals a page must hold for each pattern to match at all; a pattern it rules out
    // cannot match, one it lets through still may not.
    re2::FilteredRE2 filter;
    std::unique_ptr<LiteralScan> literals;
    RE2::Set set;
    bool setBuilt = false;
    std::vector<std::size_t> ruleOfEntry; // the rule each pattern (of the filter and the set) belongs to
};

std::shared_ptr<const BodyPatternSet> makeBodyPatternSet(const std::vector<HosterRule>& rules) {
    auto built = std::make_shared<BodyPatternSet>();
    bool setFits = true;
    for (std::size_t i = 0; i < rules.size(); ++i) {
        const Pattern& body = rules[i].when.body;
        if (!body)
            continue;
        int id = 0;
        if (built->filter.Add(body->pattern(), bodyOptions(), &id) != RE2::NoError)
            return nullptr;
        setFits = setFits && built->set.Add(body->pattern(), nullptr) >= 0;
        built->ruleOfEntry.push_back(i);
    }
    if (built->ruleOfEntry.empty())
        return nullptr;
    std::vector<std::string> literals;
    built->filter.Compile(&literals);
    built->literals = std::make_unique<LiteralScan>(std::move(literals));
    built->setBuilt = setFits && built->ruleOfEntry.size() > MostSinglePasses && built->set.Compile();
    return built;
}

std::vector<bool> bodyPatternsThatMatch(const BodyPatternSet& set, std::size_t ruleCount,
                                        std::string_view body) {
    const re2::StringPiece text(body.data(), body.size());
    std::vector<int> passed;
    set.filter.AllPotentials(set.literals->foundIn(body), &passed);
    if (passed.size() > MostSinglePasses && set.setBuilt) {
        RE2::Set::ErrorInfo error{};
        std::vector<int> matched;
        set.set.Match(text, &matched, &error);
        if (error.kind == RE2::Set::kNoError) // else the automaton gave up: the filter's word stands
            passed = std::move(matched);
    }
    std::vector<bool> possible(ruleCount, true);
    for (const std::size_t rule : set.ruleOfEntry)
        possible[rule] = false;
    for (const int entry : passed)
        possible[set.ruleOfEntry[static_cast<std::size_t>(entry)]] = true;
    return possible;
}

} // namespace bvlc
