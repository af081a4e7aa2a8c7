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
std::optional<std::int32_t> asDword(const std::optional<StoredValue>& value) {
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

const std::vector<std::uint8_t>* asBinary(const std::optional<StoredValue>& value) {
    if (!value || value->type != static_cast<std::int64_t>(ValueType::Binary)) {
        return nullptr;
    }
    return std::get_if<std::vector<std::uint8_t>>(&value->data);
}

std::vector<std::uint8_t> littleEndianBytes(double value) {
    const auto bits = std::bit_cast<std::uint64_t>(value);
    std::vector<std::uint8_t> bytes(8);
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        bytes[i] = static_cast<std::uint8_t>(bits >> (8 * i));
    }
    return bytes;
}

double fromLittleEndianBytes(const std::vector<std::uint8_t>& bytes) {
    std::uint64_t bits = 0;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        bits |= static_cast<std::uint64_t>(bytes[i]) << (8 * i);
    }
    return std::bit_cast<double>(bits);
}

bool writeDword(std::string_view keyPath, std::string_view name, std::int32_t value) {
    return hive::writeValue(keyPath, name, ValueType::Dword, std::int64_t{value});
}

} // namespace

bool regValueExists(std::string_view keyPath, std::string_view name) {
    return hive::readValue(keyPath, name).has_value();
}

bool regReadBool(std::string_view keyPath, std::string_view name) {
    return regReadDword(keyPath, name).value_or(0) != 0;
}

std::int32_t regReadInteger(std::string_view keyPath, std::string_view name) {
    return regReadDword(keyPath, name).value_or(0);
}

std::optional<std::int32_t> regReadDword(std::string_view keyPath, std::string_view name) {
    return asDword(hive::readValue(keyPath, name));
}

double regReadFloat(std::string_view keyPath, std::string_view name) {
    const auto value = hive::readValue(keyPath, name);
    const auto* bytes = asBinary(value);
    return bytes != nullptr && bytes->size() == 8 ? fromLittleEndianBytes(*bytes) : 0.0;
}

std::optional<std::string> regReadString(std::string_view keyPath, std::string_view name) {
    const auto value = hive::readValue(keyPath, name);
    if (!value || value->type != static_cast<std::int64_t>(ValueType::String))
        return std::nullopt;
    const auto* text = std::get_if<std::string>(&value->data);
    return text != nullptr ? std::optional<std::string>(*text) : std::nullopt;
}

std::optional<std::vector<std::uint8_t>> regReadStream(std::string_view keyPath, std::string_view name) {
    const auto value = hive::readValue(keyPath, name);
    const auto* bytes = asBinary(value);
    if (bytes == nullptr || bytes->empty()) {
        return std::nullopt;
    }
    return std::vector<std::uint8_t>(bytes->begin(), bytes->end());
}

bool regWriteBool(std::string_view keyPath, std::string_view name, bool value) {
    return writeDword(keyPath, name, value ? 1 : 0);
}

bool regWriteInteger(std::string_view keyPath, std::string_view name, std::int32_t value) {
    return writeDword(keyPath, name, value);
}

bool regWriteFloat(std::string_view keyPath, std::string_view name, double value) {
    return hive::writeValue(keyPath, name, ValueType::Binary, littleEndianBytes(value));
}

bool regWriteString(std::string_view keyPath, std::string_view name, std::string_view value) {
    return hive::writeValue(keyPath, name, ValueType::String, std::string(value));
}

bool regWriteStream(std::string_view keyPath, std::string_view name, std::span<const std::uint8_t> stream) {
    return hive::writeValue(keyPath, name, ValueType::Binary,
                            std::vector<std::uint8_t>(stream.begin(), stream.end()));
}

bool regDeleteValue(std::string_view keyPath, std::string_view name) {
    return hive::deleteValue(keyPath, name);
}

} // namespace bvlc
