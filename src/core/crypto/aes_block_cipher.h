#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

// AES (FIPS-197) by OpenSSL's EVP interface: chained blocks for the enciphered stream, single
// blocks for the published test vectors.
namespace bvlc {

enum class TAESKeySize : std::uint8_t { ks128 = 0, ks192 = 1, ks256 = 2 };

using TAESBlock = std::array<std::uint8_t, 16>;
using TAESKey128 = std::array<std::uint8_t, 16>;
using TAESKey192 = std::array<std::uint8_t, 24>;
using TAESKey256 = std::array<std::uint8_t, 32>;

enum class TAESDirection { Encipher, Decipher };

// AES-CBC over whole blocks, without padding. The key has 16, 24 or 32 bytes and `blocks` a whole
// number of blocks; nothing otherwise, or when OpenSSL fails.
std::optional<std::vector<std::uint8_t>> AesCbc(TAESDirection direction, std::span<const std::uint8_t> key,
                                                const TAESBlock& initVector,
                                                std::span<const std::uint8_t> blocks);

TAESBlock EncryptBlock128(const TAESBlock& plain, const TAESKey128& key);
TAESBlock EncryptBlock192(const TAESBlock& plain, const TAESKey192& key);
TAESBlock EncryptBlock256(const TAESBlock& plain, const TAESKey256& key);

TAESBlock DecryptBlock128(const TAESBlock& cipher, const TAESKey128& key);
TAESBlock DecryptBlock192(const TAESBlock& cipher, const TAESKey192& key);
TAESBlock DecryptBlock256(const TAESBlock& cipher, const TAESKey256& key);

} // namespace bvlc
