#pragma once

#include <nlohmann/json_fwd.hpp>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

namespace bvlc {

// The check and rules that many hosts share because they run the same hosting script. A family
// is kept as the JSON its file gave, so that a member's own keys can be laid over it before the
// member is read like any hoster.
class HosterFamilies {
public:
    // A family added under a name already present replaces the earlier one.
    void add(const std::string& name, std::shared_ptr<const nlohmann::json> family);
    void addAll(const HosterFamilies& other);
    const nlohmann::json* find(std::string_view name) const;
    std::size_t size() const { return m_families.size(); }

private:
    std::map<std::string, std::shared_ptr<const nlohmann::json>, std::less<>> m_families;
};

} // namespace bvlc
