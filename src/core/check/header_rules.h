#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// Rules that turn certain 200 answers into dead links: a Cloudflare answer without any of its
// tell-tale headers, and a Rapidgator answer without a download cookie.
namespace bvlc {

// One header rule. Texts are 8-bit and cut at 255 characters when the rule is added.
struct TINetValidItem {
    std::string Host;   // rule key, compared exactly: "cloudflare" or "rapidgator"
    std::string Marker; // lower-case text looked for in the lower-cased raw header text
    std::string Hint;   // free text, not read
    std::uint64_t Flags = 0;

    friend bool operator==(const TINetValidItem&, const TINetValidItem&) = default;
};

using TINetRuleList = std::vector<TINetValidItem>;

inline constexpr std::size_t kMaxRuleTextLength = 255;

// True when a rule whose Host is exactly the key has its Marker anywhere in the header text.
bool MatchHeaderRule(std::string_view key, std::string_view header, const TINetRuleList& rules);

// The valid rules (at least one must match) and the invalid rules (none may match).
class HeaderRules {
public:
    void AddValidRule(std::string_view Host, std::string_view Marker, std::string_view Hint,
                      std::uint64_t Flags);
    void AddInvalidRule(std::string_view Host, std::string_view Marker, std::string_view Hint,
                        std::uint64_t Flags);
    void Clear();
    const TINetRuleList& ValidRules() const { return valid_; }
    const TINetRuleList& InvalidRules() const { return invalid_; }

    bool IsCloudflareHeaderOK(std::string_view rawHeader) const;
    bool IsRapidgatorHeaderOK(std::string_view rawHeader) const;

private:
    TINetRuleList valid_;
    TINetRuleList invalid_;
};

// Empties the rule set and adds the five built-in rules.
void FillHeaderRules(HeaderRules& rules);

// The process-wide rule set, which holds the five built-in rules from the start. It is meant to be
// changed only at start-up; reads from any thread are safe at any time.
void FillHeaderRules();
void AddValidRule(std::string_view Host, std::string_view Marker, std::string_view Hint, std::uint64_t Flags);
void AddInvalidRule(std::string_view Host, std::string_view Marker, std::string_view Hint,
                    std::uint64_t Flags);
HeaderRules CurrentHeaderRules();

// The lower-cased header text names Cloudflare as its server.
bool IsCloudflareHeader(std::string_view rawHeader);
// The process-wide valid rules for "cloudflare" find a marker in the header text.
bool IsCloudflareHeaderOK(std::string_view rawHeader);
// The lower-cased link mentions either Rapidgator domain anywhere.
bool IsRapidgatorLink(std::string_view link);
// A valid "rapidgator" rule matches and no invalid one does.
bool IsRapidgatorHeaderOK(std::string_view rawHeader);

} // namespace bvlc
