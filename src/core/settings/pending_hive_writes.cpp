#include "core/settings/pending_hive_writes.h"

#include <algorithm>

namespace bvlc::hive {

namespace {

// SQLite's NOCASE folds A to Z only.
bool SameIgnoringAsciiCase(std::string_view a, std::string_view b) {
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [&](char x, char y) { return lower(x) == lower(y); });
}

auto IsValue(std::string_view key, std::string_view name) {
    return [key, name](const PendingWrite& write) {
        return SameIgnoringAsciiCase(write.key, key) && SameIgnoringAsciiCase(write.name, name);
    };
}

auto IsPair(std::string_view key, std::string_view name) {
    return [key, name](const std::pair<std::string, std::string>& value) {
        return SameIgnoringAsciiCase(value.first, key) && SameIgnoringAsciiCase(value.second, name);
    };
}

} // namespace

void PendingWrites::Keep(std::string key, std::string name, ValueType type, StoredData data) {
    const std::lock_guard lock(mutex_);
    std::erase_if(writes_, IsValue(key, name));
    const bool onlyIfAbsent = std::erase_if(keptOut_, IsPair(key, name)) > 0;
    writes_.push_back(
        {std::move(key), std::move(name), type, std::move(data), onlyIfAbsent, nextSequence_++});
}

void PendingWrites::NoteRead(std::string_view key, std::string_view name, bool keptOut) {
    const std::lock_guard lock(mutex_);
    std::erase_if(keptOut_, IsPair(key, name));
    if (keptOut) {
        keptOut_.emplace_back(key, name);
    }
}

bool PendingWrites::Forget(std::string_view key, std::string_view name) {
    const std::lock_guard lock(mutex_);
    return std::erase_if(writes_, IsValue(key, name)) > 0;
}

std::optional<StoredValue> PendingWrites::Find(std::string_view key, std::string_view name) const {
    const std::lock_guard lock(mutex_);
    const auto found = std::find_if(writes_.begin(), writes_.end(), IsValue(key, name));
    if (found == writes_.end()) {
        return std::nullopt;
    }
    return StoredValue{static_cast<std::int64_t>(found->type), found->data};
}

std::vector<PendingWrite> PendingWrites::Snapshot() const {
    const std::lock_guard lock(mutex_);
    return writes_;
}

void PendingWrites::Settle(const std::vector<PendingWrite>& stored) {
    const std::lock_guard lock(mutex_);
    std::erase_if(writes_, [&](const PendingWrite& write) {
        return std::any_of(stored.begin(), stored.end(),
                           [&](const PendingWrite& done) { return done.sequence == write.sequence; });
    });
}

void PendingWrites::Clear() {
    const std::lock_guard lock(mutex_);
    writes_.clear();
}

bool PendingWrites::Empty() const {
    const std::lock_guard lock(mutex_);
    return writes_.empty();
}

} // namespace bvlc::hive
