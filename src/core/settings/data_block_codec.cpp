#include "core/settings/data_block_codec.h"

#include "core/crypto/aes_stream.h"
#include "core/crypto/pseudo_random.h"
#include "core/crypto/salted_key.h"
#include "core/crypto/zlib_codec.h"

#include <algorithm>

namespace bvlc {

std::uint64_t drawDataSalt() {
    std::uint64_t salt = 0;
    for (int word = 0; word < 4; ++word) {
        salt |= static_cast<std::uint64_t>(randomBelow(65535)) << (16 * word);
    }
    return salt;
}

std::vector<std::uint8_t> encodeDataValue(const DataBlock& block, std::uint64_t salt) {
    std::vector<std::uint8_t> value;
    for (std::size_t k = 0; k < DataSaltSize; ++k) {
        value.push_back(static_cast<std::uint8_t>(salt >> (8 * k)));
    }
    const DataBlockBytes record = serializeDataBlock(block);
    encryptStreamAes(zlibCompress(record, 9), value, buildSaltedKey(salt), AESKeySize::Ks256);
    return value;
}

std::optional<DataBlock> decodeDataValue(std::span<const std::uint8_t> value) {
    if (value.size() < DataSaltSize) {
        return std::nullopt;
    }
    std::uint64_t salt = 0;
    for (std::size_t k = 0; k < DataSaltSize; ++k) {
        salt |= static_cast<std::uint64_t>(value[k]) << (8 * k);
    }
    std::vector<std::uint8_t> compressed;
    if (decryptStreamAes(value.subspan(DataSaltSize), compressed, buildSaltedKey(salt), AESKeySize::Ks256) !=
        AESDecryptResult::Deciphered) {
        return std::nullopt;
    }
    const auto record = zlibDecompress(compressed, DataBlockSize);
    if (!record || record->size() != DataBlockSize) {
        return std::nullopt;
    }
    DataBlockBytes bytes{};
    std::copy(record->begin(), record->end(), bytes.begin());
    return deserializeDataBlock(bytes);
}

} // namespace bvlc
