#pragma once

#include <chrono>
#include <cstdint>
#include <limits>
#include <optional>

namespace bvlc {

// Moments are whole seconds of UTC, as the results store keeps them.
using StoreTime = std::chrono::sys_seconds;

// A moment or none, in the room of the moment alone (a std::optional takes twice that, and a row
// holds three): the earliest second there is stands for none, so it cannot be held itself. Orders
// as std::optional does, none before every moment.
class OptionalTime {
public:
    constexpr OptionalTime() = default;
    constexpr OptionalTime(std::nullopt_t) {}
    constexpr OptionalTime(StoreTime time) : m_time(time) {}
    constexpr OptionalTime(std::optional<StoreTime> time) : m_time(time.value_or(None)) {}

    constexpr explicit operator bool() const { return m_time != None; }
    constexpr const StoreTime& operator*() const { return m_time; }
    constexpr const StoreTime* operator->() const { return &m_time; }
    constexpr StoreTime valueOr(StoreTime otherwise) const { return *this ? m_time : otherwise; }
    constexpr void reset() { m_time = None; }
    constexpr operator std::optional<StoreTime>() const {
        return *this ? std::optional<StoreTime>(m_time) : std::nullopt;
    }

    friend constexpr bool operator==(const OptionalTime& a, const OptionalTime& b) {
        return a.m_time == b.m_time;
    }
    // Without <compare>, which Qt's moc cannot read.
    friend constexpr bool operator<(const OptionalTime& a, const OptionalTime& b) {
        return a.m_time < b.m_time;
    }
    friend constexpr bool operator>(const OptionalTime& a, const OptionalTime& b) { return b < a; }
    friend constexpr bool operator<=(const OptionalTime& a, const OptionalTime& b) { return !(b < a); }
    friend constexpr bool operator>=(const OptionalTime& a, const OptionalTime& b) { return !(a < b); }

private:
    static constexpr StoreTime None{StoreTime::duration{std::numeric_limits<std::int64_t>::min()}};
    StoreTime m_time = None;
};

} // namespace bvlc
