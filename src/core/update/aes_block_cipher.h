#pragma once

#include <array>
#include <cstdint>

// AES (FIPS-197) on single 16-byte blocks. The state keeps the standard's byte order (byte 4c+r
// is row r of column c); four bytes packed into a word are little-endian (byte k in bits 8k..8k+7).
namespace bvlc {

enum class TAESKeySize : std::uint8_t { ks128 = 0, ks192 = 1, ks256 = 2 };

using TAESBlock = std::array<std::uint8_t, 16>;
using TAESKey128 = std::array<std::uint8_t, 16>;
using TAESKey192 = std::array<std::uint8_t, 24>;
using TAESKey256 = std::array<std::uint8_t, 32>;

// Each of the four packed bytes of `word` multiplied by `c` in GF(2^8).
std::uint32_t GFMulWord(std::uint32_t word, std::uint8_t c);

TAESBlock XorBlock(const TAESBlock& a, const TAESBlock& b);

// Enciphering expands the key round by round; deciphering expands it completely first and walks
// the round keys backwards. No schedule is kept between calls.
TAESBlock EncryptBlock128(const TAESBlock& plain, const TAESKey128& key);
TAESBlock EncryptBlock192(const TAESBlock& plain, const TAESKey192& key);
TAESBlock EncryptBlock256(const TAESBlock& plain, const TAESKey256& key);

TAESBlock DecryptBlock128(const TAESBlock& cipher, const TAESKey128& key);
TAESBlock DecryptBlock192(const TAESBlock& cipher, const TAESKey192& key);
TAESBlock DecryptBlock256(const TAESBlock& cipher, const TAESKey256& key);

} // namespace bvlc
