#include "core/check/mega/mega_key.h"

#include <nlohmann/json.hpp>
#include <openssl/evp.h>

#include <memory>

namespace bvlc {

namespace {

constexpr std::size_t AesBlock = 16;
constexpr std::string_view AttributesMagic = "MEGA{";

struct CipherContextFree {
    void operator()(EVP_CIPHER_CTX* context) const { EVP_CIPHER_CTX_free(context); }
};
using CipherContext = std::unique_ptr<EVP_CIPHER_CTX, CipherContextFree>;

int base64Value(char c) {
    if (c >= 'A' && c <= 'Z')
        return c - 'A';
    if (c >= 'a' && c <= 'z')
        return c - 'a' + 26;
    if (c >= '0' && c <= '9')
        return c - '0' + 52;
    if (c == '-' || c == '+')
        return 62;
    if (c == '_' || c == '/')
        return 63;
    return -1;
}

// Deciphers whole blocks without padding; nothing when OpenSSL fails.
std::optional<std::vector<std::uint8_t>> decipher(const EVP_CIPHER* cipher, const MegaAesKey& key,
                                                  std::span<const std::uint8_t> blocks) {
    if (blocks.empty() || blocks.size() % AesBlock != 0)
        return std::nullopt;
    const CipherContext context(EVP_CIPHER_CTX_new());
    const std::array<std::uint8_t, AesBlock> zeroInitVector{};
    if (!context ||
        EVP_DecryptInit_ex(context.get(), cipher, nullptr, key.data(), zeroInitVector.data()) != 1 ||
        EVP_CIPHER_CTX_set_padding(context.get(), 0) != 1)
        return std::nullopt;
    std::vector<std::uint8_t> plain(blocks.size() + AesBlock);
    int written = 0;
    int finalWritten = 0;
    if (EVP_DecryptUpdate(context.get(), plain.data(), &written, blocks.data(),
                          static_cast<int>(blocks.size())) != 1 ||
        EVP_DecryptFinal_ex(context.get(), plain.data() + written, &finalWritten) != 1)
        return std::nullopt;
    plain.resize(static_cast<std::size_t>(written) + static_cast<std::size_t>(finalWritten));
    return plain;
}

MegaName unreadable() {
    return MegaName{MegaNameOutcome::Unreadable, {}};
}

} // namespace

std::optional<std::vector<std::uint8_t>> decodeBase64Url(std::string_view text) {
    while (text.ends_with('='))
        text.remove_suffix(1);
    if (text.size() % 4 == 1)
        return std::nullopt;
    std::vector<std::uint8_t> bytes;
    bytes.reserve(text.size() * 3 / 4);
    std::uint32_t buffer = 0;
    int bits = 0;
    for (const char c : text) {
        const int value = base64Value(c);
        if (value < 0)
            return std::nullopt;
        buffer = (buffer << 6) | static_cast<std::uint32_t>(value);
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            bytes.push_back(static_cast<std::uint8_t>(buffer >> bits));
            buffer &= (1u << bits) - 1;
        }
    }
    return bytes;
}

std::optional<MegaAesKey> megaAesKey(std::span<const std::uint8_t> nodeKey) {
    MegaAesKey key{};
    if (nodeKey.size() == AesBlock) {
        std::copy(nodeKey.begin(), nodeKey.end(), key.begin());
        return key;
    }
    if (nodeKey.size() != 2 * AesBlock)
        return std::nullopt;
    // XOR byte by byte is XOR of the big-endian words.
    for (std::size_t i = 0; i < AesBlock; ++i)
        key[i] = static_cast<std::uint8_t>(nodeKey[i] ^ nodeKey[i + AesBlock]);
    return key;
}

std::optional<MegaAesKey> megaFileKeyOf(std::string_view linkKey) {
    const auto bytes = decodeBase64Url(linkKey);
    if (!bytes || bytes->size() != 2 * AesBlock)
        return std::nullopt;
    return megaAesKey(*bytes);
}

std::optional<MegaAesKey> megaFolderKeyOf(std::string_view linkKey) {
    const auto bytes = decodeBase64Url(linkKey);
    if (!bytes || bytes->size() != AesBlock)
        return std::nullopt;
    return megaAesKey(*bytes);
}

std::optional<std::vector<std::uint8_t>> decryptMegaNodeKey(std::string_view encrypted,
                                                            const MegaAesKey& folderKey) {
    const auto bytes = decodeBase64Url(encrypted);
    if (!bytes)
        return std::nullopt;
    return decipher(EVP_aes_128_ecb(), folderKey, *bytes);
}

MegaName decryptMegaName(std::string_view attributes, const MegaAesKey& key) {
    if (attributes.size() > MaxMegaAttributesLength)
        return unreadable();
    const auto bytes = decodeBase64Url(attributes);
    if (!bytes)
        return unreadable();
    const auto plain = decipher(EVP_aes_128_cbc(), key, *bytes);
    if (!plain)
        return unreadable();
    std::string_view text(reinterpret_cast<const char*>(plain->data()), plain->size());
    if (!text.starts_with(AttributesMagic))
        return MegaName{MegaNameOutcome::KeyDoesNotFit, {}};
    text.remove_prefix(AttributesMagic.size() - 1);
    while (text.ends_with('\0'))
        text.remove_suffix(1);
    const auto json = nlohmann::json::parse(text, nullptr, false);
    if (json.is_discarded() || !json.is_object())
        return unreadable();
    const auto name = json.find("n");
    if (name == json.end() || !name->is_string())
        return MegaName{MegaNameOutcome::Found, {}};
    return MegaName{MegaNameOutcome::Found, name->get<std::string>()};
}

} // namespace bvlc
