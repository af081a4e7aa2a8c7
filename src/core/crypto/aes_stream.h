#pragma once

#include "core/crypto/aes_block_cipher.h"
#include "core/crypto/key_material.h"

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

// The enciphered stream: SHA-256 of the key string's UTF-8 (32 bytes), the plaintext length
// (32 bits, little-endian), then the plaintext in AES-CBC blocks from a fixed initialisation
// vector. A short last block is filled with pseudo-random bytes that the reader drops by the length
// field; there is no padding block, so an empty plaintext gives the 36-byte head alone.
namespace bvlc {

enum class AESDecryptResult : std::uint8_t {
    Deciphered = 0,
    // The stream does not begin with the key string's digest; nothing was written.
    KeyMismatch = 2,
};

inline constexpr std::size_t AESStreamHeaderSize = 36;

// Appends the enciphered `source` to `dest`. False, and `dest` untouched, when the source does not
// fit the 32-bit length field.
bool encryptStreamAes(std::span<const std::uint8_t> source, std::vector<std::uint8_t>& dest,
                      std::u16string_view keyString, AESKeySize keySize,
                      const AESBlock& initVector = builtInKeyMaterial().initVector);

// Appends the plaintext of `source` to `dest`, cut to the stored length. A source that ends inside
// the length field or right after the head gives no bytes; a trailing fragment shorter than a block
// gives bytes of no meaning (never written by encryptStreamAes).
AESDecryptResult decryptStreamAes(std::span<const std::uint8_t> source, std::vector<std::uint8_t>& dest,
                                  std::u16string_view keyString, AESKeySize keySize,
                                  const AESBlock& initVector = builtInKeyMaterial().initVector);

} // namespace bvlc
