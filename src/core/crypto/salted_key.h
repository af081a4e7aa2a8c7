#pragma once

#include "core/crypto/key_material.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace bvlc {

inline constexpr std::size_t SaltedKeyLength = 64;

// The 64-character key string for a salt: character i is saltTable[code of indexString[i mod 23]]
// XOR salt byte (i mod 8), salt bytes taken lowest first. Every character is 0..255 and may be 0.
// Built when needed and never stored.
std::u16string buildSaltedKey(std::uint64_t salt, const KeyMaterial& material = builtInKeyMaterial());

} // namespace bvlc
