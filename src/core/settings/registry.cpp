#include "core/settings/registry.h"

#include "core/settings/registry_hive.h"

#include <bit>
#include <limits>
#include <optional>

namespace bvlc {

namespace {

using hive::StoredValue;
using hive::ValueType;

// A DWORD as stored: SQLite INTEGER within the 32-bit range (signed or unsigned reading).
std::optional<std::int32_t> AsDword(const std::optional<StoredValue>& value) {
    if (!value || value->type != static_cast<std::int64_t>(ValueType::Dword)) {
        return std::nullopt;
    }
    const auto* number = std::get_if<std::int64_t>(&value->data);
    if (number == nullptr || *number < std::numeric_limits<std::int32_t>::min() ||
        *number > std::numeric_limits<std::uint32_t>::max()) {
        return std::nullopt;
    }
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(*number));
}

const std::vector<std::uint8_t>* AsBinary(const std::optional<StoredValue>& value) {
    if (!value || value->type != static_cast<std::int64_t>(ValueType::Binary)) {
        return nullptr;
    }
    return std::get_if<std::vector<std::uint8_t>>(&value->data);
}

std::vector<std::uint8_t> LittleEndianBytes(double value) {
    const auto bits = std::bit_cast<std::uint64_t>(value);
    std::vector<std::uint8_t> bytes(8);
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        bytes[i] = static_cast<std::uint8_t>(bits >> (8 * i));
    }
    return bytes;
}

double FromLittleEndianBytes(const std::vector<std::uint8_t>& bytes) {
    std::uint64_t bits = 0;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        bits |= static_cast<std::uint64_t>(bytes[i]) << (8 * i);
    }
    return std::bit_cast<double>(bits);
}

bool WriteDword(std::string_view keyPath, std::string_view name, std::int32_t value) {
    return hive::WriteValue(keyPath, name, ValueType::Dword, std::int64_t{value});
}

} // namespace

bool RegValueExists(std::string_view keyPath, std::string_view name) {
    return hive::ReadValue(keyPath, name).has_value();
}

bool RegReadBool(std::string_view keyPath, std::string_view name) {
    return RegReadDword(keyPath, name).value_or(0) != 0;
}

std::int32_t RegReadInteger(std::string_view keyPath, std::string_view name) {
    return RegReadDword(keyPath, name).value_or(0);
}

std::optional<std::int32_t> RegReadDword(std::string_view keyPath, std::string_view name) {
    return AsDword(hive::ReadValue(keyPath, name));
}

double RegReadFloat(std::string_view keyPath, std::string_view name) {
    const auto value = hive::ReadValue(keyPath, name);
    const auto* bytes = AsBinary(value);
    return bytes != nullptr && bytes->size() == 8 ? FromLittleEndianBytes(*bytes) : 0.0;
}

std::optional<std::vector<std::uint8_t>> RegReadStream(std::string_view keyPath, std::string_view name) {
    const auto value = hive::ReadValue(keyPath, name);
    const auto* bytes = AsBinary(value);
    if (bytes == nullptr || bytes->empty()) {
        return std::nullopt;
    }
    return std::vector<std::uint8_t>(bytes->begin(), bytes->end());
}

bool RegWriteBool(std::string_view keyPath, std::string_view name, bool value) {
    return WriteDword(keyPath, name, value ? 1 : 0);
}

bool RegWriteInteger(std::string_view keyPath, std::string_view name, std::int32_t value) {
    return WriteDword(keyPath, name, value);
}

bool RegWriteFloat(std::string_view keyPath, std::string_view name, double value) {
    return hive::WriteValue(keyPath, name, ValueType::Binary, LittleEndianBytes(value));
}

bool RegWriteString(std::string_view keyPath, std::string_view name, std::string_view value) {
    return hive::WriteValue(keyPath, name, ValueType::String, std::string(value));
}

bool RegWriteStream(std::string_view keyPath, std::string_view name, std::span<const std::uint8_t> stream) {
    return hive::WriteValue(keyPath, name, ValueType::Binary,
                            std::vector<std::uint8_t>(stream.begin(), stream.end()));
}

bool RegDeleteValue(std::string_view keyPath, std::string_view name) {
    return hive::DeleteValue(keyPath, name);
}

} // namespace bvlc
