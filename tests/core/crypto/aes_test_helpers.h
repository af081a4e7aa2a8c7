#pragma once

#include "core/crypto/aes_block_cipher.h"

#include <openssl/evp.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <random>
#include <span>
#include <string>
#include <vector>

// Helpers shared by the cipher tests: hex literals, seeded random bytes and OpenSSL's AES as an
// independent oracle.
namespace bvlc::test {

inline std::vector<std::uint8_t> fromHex(const std::string& hex) {
    std::vector<std::uint8_t> bytes;
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2) {
        bytes.push_back(static_cast<std::uint8_t>(std::stoul(hex.substr(i, 2), nullptr, 16)));
    }
    return bytes;
}

template <std::size_t N> std::array<std::uint8_t, N> toArray(std::span<const std::uint8_t> bytes) {
    std::array<std::uint8_t, N> out{};
    std::copy_n(bytes.begin(), std::min(N, bytes.size()), out.begin());
    return out;
}

inline std::vector<std::uint8_t> randomBytes(std::mt19937& engine, std::size_t count) {
    std::uniform_int_distribution<int> byte(0, 255);
    std::vector<std::uint8_t> bytes(count);
    for (auto& b : bytes) {
        b = static_cast<std::uint8_t>(byte(engine));
    }
    return bytes;
}

inline const EVP_CIPHER* openSslCbc(std::size_t keyBytes) {
    switch (keyBytes) {
    case 16:
        return EVP_aes_128_cbc();
    case 24:
        return EVP_aes_192_cbc();
    default:
        return EVP_aes_256_cbc();
    }
}

// AES-CBC without padding; `data` must be whole blocks.
inline std::vector<std::uint8_t> openSslCbcRun(bool encrypt, std::span<const std::uint8_t> key,
                                               std::span<const std::uint8_t> iv,
                                               std::span<const std::uint8_t> data) {
    std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)> ctx(EVP_CIPHER_CTX_new(),
                                                                        &EVP_CIPHER_CTX_free);
    EVP_CipherInit_ex(ctx.get(), openSslCbc(key.size()), nullptr, key.data(), iv.data(), encrypt ? 1 : 0);
    EVP_CIPHER_CTX_set_padding(ctx.get(), 0);
    std::vector<std::uint8_t> out(data.size() + 16);
    int written = 0;
    int finalWritten = 0;
    EVP_CipherUpdate(ctx.get(), out.data(), &written, data.data(), static_cast<int>(data.size()));
    EVP_CipherFinal_ex(ctx.get(), out.data() + written, &finalWritten);
    out.resize(static_cast<std::size_t>(written + finalWritten));
    return out;
}

} // namespace bvlc::test
