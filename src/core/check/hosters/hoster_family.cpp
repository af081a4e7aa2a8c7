#include "core/check/hosters/hoster_family.h"

#include <nlohmann/json.hpp>

namespace bvlc {

void HosterFamilies::add(const std::string& name, std::shared_ptr<const nlohmann::json> family) {
    m_families.insert_or_assign(name, std::move(family));
}

void HosterFamilies::addAll(const HosterFamilies& other) {
    for (const auto& [name, family] : other.m_families)
        m_families.insert_or_assign(name, family);
}

const nlohmann::json* HosterFamilies::find(std::string_view name) const {
    const auto found = m_families.find(name);
    return found == m_families.end() ? nullptr : found->second.get();
}

} // namespace bvlc
