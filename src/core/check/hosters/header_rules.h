#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// Rules that turn certain 200 answers into dead links: a Cloudflare answer without any of its
// tell-tale headers, and a Rapidgator answer without a download cookie.
namespace bvlc {

// One header rule. Texts are 8-bit and cut at 255 characters when the rule is added.
struct INetValidItem {
    std::string host;   // rule key, compared exactly: "cloudflare" or "rapidgator"
    std::string marker; // lower-case text looked for in the lower-cased raw header text
    std::string hint;   // free text, not read
    std::uint64_t flags = 0;

    friend bool operator==(const INetValidItem&, const INetValidItem&) = default;
};

using INetRuleList = std::vector<INetValidItem>;

inline constexpr std::size_t MaxRuleTextLength = 255;

// True when a rule whose Host is exactly the key has its Marker anywhere in the header text.
bool matchHeaderRule(std::string_view key, std::string_view header, const INetRuleList& rules);

// The valid rules (at least one must match) and the invalid rules (none may match).
class HeaderRules {
public:
    void addValidRule(std::string_view host, std::string_view marker, std::string_view hint,
                      std::uint64_t flags);
    void addInvalidRule(std::string_view host, std::string_view marker, std::string_view hint,
                        std::uint64_t flags);
    void clear();
    const INetRuleList& validRules() const { return m_valid; }
    const INetRuleList& invalidRules() const { return m_invalid; }

    bool isCloudflareHeaderOk(std::string_view rawHeader) const;
    bool isRapidgatorHeaderOk(std::string_view rawHeader) const;

private:
    INetRuleList m_valid;
    INetRuleList m_invalid;
};

// Empties the rule set and adds the five built-in rules.
void fillHeaderRules(HeaderRules& rules);

// The process-wide rule set, which holds the five built-in rules from the start. It is meant to be
// changed only at start-up; reads from any thread are safe at any time.
void fillHeaderRules();
void addValidRule(std::string_view host, std::string_view marker, std::string_view hint, std::uint64_t flags);
void addInvalidRule(std::string_view host, std::string_view marker, std::string_view hint,
                    std::uint64_t flags);
HeaderRules currentHeaderRules();

// The lower-cased header text names Cloudflare as its server.
bool isCloudflareHeader(std::string_view rawHeader);
// The process-wide valid rules for "cloudflare" find a marker in the header text.
bool isCloudflareHeaderOk(std::string_view rawHeader);
// The lower-cased link mentions either Rapidgator domain anywhere.
bool isRapidgatorLink(std::string_view link);
// A valid "rapidgator" rule matches and no invalid one does.
bool isRapidgatorHeaderOk(std::string_view rawHeader);

} // namespace bvlc
