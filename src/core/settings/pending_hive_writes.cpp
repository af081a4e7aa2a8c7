/*
 * Holds writes in memory, guarded by one mutex, until the caller reports them stored. A read
 * reports through noteRead whether a lock kept it out, and the next keep of that value turns the
 * mark into onlyIfAbsent. The storing side takes a snapshot, writes it without holding the mutex,
 * and hands the same list to settle.
 */
#include "core/settings/pending_hive_writes.h"

#include <algorithm>

namespace bvlc::hive {

namespace {

// SQLite's NOCASE folds A to Z only.
bool sameIgnoringAsciiCase(std::string_view a, std::string_view b) {
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [&](char x, char y) { return lower(x) == lower(y); });
}

// The predicate holds views, so it must not outlive the strings behind key and name.
auto isValue(std::string_view key, std::string_view name) {
    return [key, name](const PendingWrite& write) {
        return sameIgnoringAsciiCase(write.key, key) && sameIgnoringAsciiCase(write.name, name);
    };
}

auto isPair(std::string_view key, std::string_view name) {
    return [key, name](const std::pair<std::string, std::string>& value) {
        return sameIgnoringAsciiCase(value.first, key) && sameIgnoringAsciiCase(value.second, name);
    };
}

} // namespace

void PendingWrites::keep(std::string key, std::string name, ValueType type, StoredData data) {
    const std::lock_guard lock(m_mutex);
    std::erase_if(m_writes, isValue(key, name));
    // Erasing uses the mark up: a second keep with no kept-out read in between is an ordinary
    // overwrite. Both erasures must come before key and name are moved from below.
    const bool onlyIfAbsent = std::erase_if(m_keptOut, isPair(key, name)) > 0;
    m_writes.push_back(
        {std::move(key), std::move(name), type, std::move(data), onlyIfAbsent, m_nextSequence++});
}

void PendingWrites::noteRead(std::string_view key, std::string_view name, bool keptOut) {
    const std::lock_guard lock(m_mutex);
    // Removing the old mark first keeps at most one per value, and clears it after a read that
    // could look.
    std::erase_if(m_keptOut, isPair(key, name));
    if (keptOut) {
        m_keptOut.emplace_back(key, name);
    }
}

bool PendingWrites::forget(std::string_view key, std::string_view name) {
    const std::lock_guard lock(m_mutex);
    return std::erase_if(m_writes, isValue(key, name)) > 0;
}

std::optional<StoredValue> PendingWrites::find(std::string_view key, std::string_view name) const {
    const std::lock_guard lock(m_mutex);
    const auto found = std::find_if(m_writes.begin(), m_writes.end(), isValue(key, name));
    if (found == m_writes.end()) {
        return std::nullopt;
    }
    // Copies the data, so the result stays valid once the mutex is released.
    return StoredValue{static_cast<std::int64_t>(found->type), found->data};
}

std::vector<PendingWrite> PendingWrites::snapshot() const {
    const std::lock_guard lock(m_mutex);
    return m_writes;
}

void PendingWrites::settle(const std::vector<PendingWrite>& stored) {
    const std::lock_guard lock(m_mutex);
    // Matches by sequence, not by name. If write 4 is in the snapshot and keep replaces it with
    // write 5 during storing, settling 4 leaves 5 pending.
    std::erase_if(m_writes, [&](const PendingWrite& write) {
        return std::any_of(stored.begin(), stored.end(),
                           [&](const PendingWrite& done) { return done.sequence == write.sequence; });
    });
}

void PendingWrites::clear() {
    const std::lock_guard lock(m_mutex);
    // Read marks and the sequence counter stay, so numbers are not reused.
    m_writes.clear();
}

bool PendingWrites::empty() const {
    const std::lock_guard lock(m_mutex);
    return m_writes.empty();
}

} // namespace bvlc::hive
