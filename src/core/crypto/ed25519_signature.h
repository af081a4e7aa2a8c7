#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

// Ed25519 signatures through OpenSSL's EVP interface: the maker signs with a private key it keeps,
// the program verifies with the public key it carries.
namespace bvlc {

inline constexpr std::size_t Ed25519KeyBytes = 32;
inline constexpr std::size_t Ed25519SignatureBytes = 64;

using Ed25519Key = std::array<std::uint8_t, Ed25519KeyBytes>;
using Ed25519Signature = std::array<std::uint8_t, Ed25519SignatureBytes>;

struct Ed25519KeyPair {
    Ed25519Key privateKey; // the raw private key (RFC 8032's seed)
    Ed25519Key publicKey;
};

// A new key pair from the system's random source; nothing when OpenSSL cannot make one.
std::optional<Ed25519KeyPair> makeEd25519KeyPair();
std::optional<Ed25519Key> ed25519PublicKeyOf(const Ed25519Key& privateKey);
std::optional<Ed25519Signature> signEd25519(const Ed25519Key& privateKey, std::string_view message);
bool verifyEd25519(const Ed25519Key& publicKey, std::string_view message, const Ed25519Signature& signature);

// Lower-case hexadecimal, and back: nothing for text of another length or with another character.
std::string hexText(std::span<const std::uint8_t> bytes);
template <std::size_t N> std::optional<std::array<std::uint8_t, N>> bytesOfHex(std::string_view text);

} // namespace bvlc
