#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// The per-user registry hive. Each call opens the store, does one read, write or delete and
// closes it again. Readers and regDeleteValue never create a key; writers create the key and
// its parents. A missing key or value, or a value stored in another form, reads as missing.
namespace bvlc {

bool regValueExists(std::string_view keyPath, std::string_view name);
bool regReadBool(std::string_view keyPath, std::string_view name);
std::int32_t regReadInteger(std::string_view keyPath, std::string_view name);
// The stored DWORD (Boolean or Integer); nullopt when missing or stored in another form.
std::optional<std::int32_t> regReadDword(std::string_view keyPath, std::string_view name);
double regReadFloat(std::string_view keyPath, std::string_view name);
// The stored text; nullopt when missing or stored in another form.
std::optional<std::string> regReadString(std::string_view keyPath, std::string_view name);
// The stored bytes; nothing when missing or empty.
std::optional<std::vector<std::uint8_t>> regReadStream(std::string_view keyPath, std::string_view name);

bool regWriteBool(std::string_view keyPath, std::string_view name, bool value);
bool regWriteInteger(std::string_view keyPath, std::string_view name, std::int32_t value);
bool regWriteFloat(std::string_view keyPath, std::string_view name, double value);
bool regWriteString(std::string_view keyPath, std::string_view name, std::string_view value);
bool regWriteStream(std::string_view keyPath, std::string_view name, std::span<const std::uint8_t> stream);

bool regDeleteValue(std::string_view keyPath, std::string_view name);

} // namespace bvlc
