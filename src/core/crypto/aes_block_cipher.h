#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

// AES (FIPS-197) by OpenSSL's EVP interface: chained blocks for the enciphered stream, single
// blocks for the published test vectors.
namespace bvlc {

enum class AESKeySize : std::uint8_t { Ks128 = 0, Ks192 = 1, Ks256 = 2 };

using AESBlock = std::array<std::uint8_t, 16>;
using AESKey128 = std::array<std::uint8_t, 16>;
using AESKey192 = std::array<std::uint8_t, 24>;
using AESKey256 = std::array<std::uint8_t, 32>;

enum class AESDirection { Encipher, Decipher };

// AES-CBC over whole blocks, without padding. The key has 16, 24 or 32 bytes and `blocks` a whole
// number of blocks; nothing otherwise, or when OpenSSL fails.
std::optional<std::vector<std::uint8_t>> aesCbc(AESDirection direction, std::span<const std::uint8_t> key,
                                                const AESBlock& initVector,
                                                std::span<const std::uint8_t> blocks);

AESBlock encryptBlock128(const AESBlock& plain, const AESKey128& key);
AESBlock encryptBlock192(const AESBlock& plain, const AESKey192& key);
AESBlock encryptBlock256(const AESBlock& plain, const AESKey256& key);

AESBlock decryptBlock128(const AESBlock& cipher, const AESKey128& key);
AESBlock decryptBlock192(const AESBlock& cipher, const AESKey192& key);
AESBlock decryptBlock256(const AESBlock& cipher, const AESKey256& key);

} // namespace bvlc
