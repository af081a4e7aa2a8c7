/*
 * Runs AES-CBC through OpenSSL's EVP interface in both directions. aesCbc picks the cipher by key
 * length, then takes a fresh context through init, update and final; a failure at any step gives
 * no result. The single-block functions go through oneBlock to the same aesCbc, and their array
 * types fix the key length at compile time.
 */
#include "core/crypto/aes_block_cipher.h"

#include <openssl/evp.h>

#include <algorithm>
#include <memory>

namespace bvlc {
namespace {

// The key length in bytes alone selects the cipher; nullptr for another length makes aesCbc refuse
// the key.
const EVP_CIPHER* cbcCipherFor(std::size_t keyBytes) {
    switch (keyBytes) {
    case 16:
        return EVP_aes_128_cbc();
    case 24:
        return EVP_aes_192_cbc();
    case 32:
        return EVP_aes_256_cbc();
    default:
        return nullptr;
    }
}

// Frees the context on each way out of aesCbc, the early returns included.
struct CipherContextFree {
    void operator()(EVP_CIPHER_CTX* context) const { EVP_CIPHER_CTX_free(context); }
};
using CipherContext = std::unique_ptr<EVP_CIPHER_CTX, CipherContextFree>;

// One block through CBC from a zero vector is the bare block cipher.
AESBlock oneBlock(AESDirection direction, std::span<const std::uint8_t> key, const AESBlock& block) {
    const auto result = aesCbc(direction, key, AESBlock{}, block);
    AESBlock out{};
    // The return type has no room for an error: when aesCbc gives nothing, the caller gets a block
    // of zeros.
    if (result && result->size() == out.size()) {
        std::copy(result->begin(), result->end(), out.begin());
    }
    return out;
}

} // namespace

std::optional<std::vector<std::uint8_t>> aesCbc(AESDirection direction, std::span<const std::uint8_t> key,
                                                const AESBlock& initVector,
                                                std::span<const std::uint8_t> blocks) {
    const EVP_CIPHER* cipher = cbcCipherFor(key.size());
    // Padding is off, so a partial block could not be finished: 20 bytes are refused, while 0, 16
    // and 32 pass.
    if (cipher == nullptr || blocks.size() % 16 != 0) {
        return std::nullopt;
    }
    const CipherContext context(EVP_CIPHER_CTX_new());
    const int encrypt = direction == AESDirection::Encipher ? 1 : 0;
    // EVP pads by default: enciphering 16 bytes would give 32, and deciphering would expect
    // padding in the last block. The padding call needs a context that init has already set up,
    // hence the order.
    if (!context ||
        EVP_CipherInit_ex(context.get(), cipher, nullptr, key.data(), initVector.data(), encrypt) != 1 ||
        EVP_CIPHER_CTX_set_padding(context.get(), 0) != 1) {
        return std::nullopt;
    }
    // One block more than the input, the room EVP asks for in an update. 32 bytes of input get a
    // buffer of 48, cut back to the 32 written at the end.
    std::vector<std::uint8_t> out(blocks.size() + 16);
    int written = 0;
    int finalWritten = 0;
    if (EVP_CipherUpdate(context.get(), out.data(), &written, blocks.data(),
                         static_cast<int>(blocks.size())) != 1 ||
        EVP_CipherFinal_ex(context.get(), out.data() + written, &finalWritten) != 1) {
        return std::nullopt;
    }
    out.resize(static_cast<std::size_t>(written) + static_cast<std::size_t>(finalWritten));
    return out;
}

AESBlock encryptBlock128(const AESBlock& plain, const AESKey128& key) {
    return oneBlock(AESDirection::Encipher, key, plain);
}

AESBlock encryptBlock192(const AESBlock& plain, const AESKey192& key) {
    return oneBlock(AESDirection::Encipher, key, plain);
}

AESBlock encryptBlock256(const AESBlock& plain, const AESKey256& key) {
    return oneBlock(AESDirection::Encipher, key, plain);
}

AESBlock decryptBlock128(const AESBlock& cipher, const AESKey128& key) {
    return oneBlock(AESDirection::Decipher, key, cipher);
}

AESBlock decryptBlock192(const AESBlock& cipher, const AESKey192& key) {
    return oneBlock(AESDirection::Decipher, key, cipher);
}

AESBlock decryptBlock256(const AESBlock& cipher, const AESKey256& key) {
    return oneBlock(AESDirection::Decipher, key, cipher);
}

} // namespace bvlc
