#pragma once

#include "core/settings/registry_hive.h"

#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace bvlc::hive {

struct PendingWrite {
    std::string key; // normalized
    std::string name;
    ValueType type = ValueType::String;
    StoredData data;
    // Written right after a read that a lock kept out: most likely a default for a value that
    // seemed missing, so it must not replace what the file holds.
    bool onlyIfAbsent = false;
    std::uint64_t sequence = 0;
};

// Values written while another process held the hive locked, kept in memory until they can be
// stored, so that neither this process's later reads nor the file lose them. Key paths and value
// names ignore letter case, as in the hive.
class PendingWrites {
public:
    // Replaces an earlier pending write of the same value. The write is onlyIfAbsent when the last
    // read of the value was kept out by a lock.
    void keep(std::string key, std::string name, ValueType type, StoredData data);
    // Whether the last read of the value could not look because of a lock.
    void noteRead(std::string_view key, std::string_view name, bool keptOut);
    // True when a pending write of the value was dropped.
    bool forget(std::string_view key, std::string_view name);
    std::optional<StoredValue> find(std::string_view key, std::string_view name) const;
    // Every pending write, oldest first.
    std::vector<PendingWrite> snapshot() const;
    // Drops the writes of a snapshot that have been stored; newer writes of the same value stay.
    void settle(const std::vector<PendingWrite>& stored);
    void clear();
    bool empty() const;

private:
    mutable std::mutex m_mutex;
    std::vector<PendingWrite> m_writes;
    std::vector<std::pair<std::string, std::string>> m_keptOut;
    std::uint64_t m_nextSequence = 0;
};

} // namespace bvlc::hive
