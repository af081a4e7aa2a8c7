#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace bvlc {

// One redirect a link went through: the status that redirected and the address it led to.
struct RedirectHop {
    std::int32_t status = 0;
    std::string url;

    friend bool operator==(const RedirectHop&, const RedirectHop&) = default;
};

// A row's redirects: most rows have none, so the room of one pointer while empty, the hops on the
// heap otherwise. A value like the vector it converts to and from.
class RedirectHops {
public:
    RedirectHops() = default;
    RedirectHops(std::vector<RedirectHop> hops)
        : m_hops(hops.empty() ? nullptr : std::make_unique<std::vector<RedirectHop>>(std::move(hops))) {}
    RedirectHops(const RedirectHops& other) : RedirectHops(other.hops()) {}
    RedirectHops(RedirectHops&&) noexcept = default;
    RedirectHops& operator=(const RedirectHops& other) {
        if (this != &other)
            *this = RedirectHops(other);
        return *this;
    }
    RedirectHops& operator=(RedirectHops&&) noexcept = default;
    ~RedirectHops() = default;

    bool empty() const { return !m_hops; }
    std::size_t size() const { return hops().size(); }
    const std::vector<RedirectHop>& hops() const { return m_hops ? *m_hops : noHops(); }
    operator const std::vector<RedirectHop>&() const { return hops(); }
    auto begin() const { return hops().begin(); }
    auto end() const { return hops().end(); }

    friend bool operator==(const RedirectHops& a, const RedirectHops& b) { return a.hops() == b.hops(); }
    friend bool operator==(const RedirectHops& a, const std::vector<RedirectHop>& b) { return a.hops() == b; }

private:
    static const std::vector<RedirectHop>& noHops() {
        static const std::vector<RedirectHop> None;
        return None;
    }
    std::unique_ptr<std::vector<RedirectHop>> m_hops;
};

// "301 → 302 → 200, 2 redirects": each redirect's status, then the final answer's (or "no
// answer" where none came); empty when there was no redirect.
std::string redirectChainText(const std::vector<RedirectHop>& hops, std::int32_t finalStatus);

} // namespace bvlc
