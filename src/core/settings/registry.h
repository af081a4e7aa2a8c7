#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// The per-user registry hive. Each call opens the store, does one read, write or delete and
// closes it again. Readers and RegDeleteValue never create a key; writers create the key and
// its parents. A missing key or value, or a value stored in another form, reads as missing.
namespace bvlc {

bool RegValueExists(std::string_view keyPath, std::string_view name);
bool RegReadBool(std::string_view keyPath, std::string_view name);
std::int32_t RegReadInteger(std::string_view keyPath, std::string_view name);
// The stored DWORD (Boolean or Integer); nullopt when missing or stored in another form.
std::optional<std::int32_t> RegReadDword(std::string_view keyPath, std::string_view name);
double RegReadFloat(std::string_view keyPath, std::string_view name);
// The stored bytes; nothing when missing or empty.
std::optional<std::vector<std::uint8_t>> RegReadStream(std::string_view keyPath, std::string_view name);

bool RegWriteBool(std::string_view keyPath, std::string_view name, bool value);
bool RegWriteInteger(std::string_view keyPath, std::string_view name, std::int32_t value);
bool RegWriteFloat(std::string_view keyPath, std::string_view name, double value);
bool RegWriteString(std::string_view keyPath, std::string_view name, std::string_view value);
bool RegWriteStream(std::string_view keyPath, std::string_view name, std::span<const std::uint8_t> stream);

bool RegDeleteValue(std::string_view keyPath, std::string_view name);

} // namespace bvlc
