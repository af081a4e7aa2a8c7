#include "core/settings/data_block_codec.h"

#include "core/crypto/aes_stream.h"
#include "core/crypto/pseudo_random.h"
#include "core/crypto/salted_key.h"
#include "core/crypto/zlib_codec.h"

#include <algorithm>

namespace bvlc {

std::uint64_t DrawDataSalt() {
    std::uint64_t salt = 0;
    for (int word = 0; word < 4; ++word) {
        salt |= static_cast<std::uint64_t>(RandomBelow(65535)) << (16 * word);
    }
    return salt;
}

std::vector<std::uint8_t> EncodeDataValue(const TbvLCDataBlock& block, std::uint64_t salt) {
    std::vector<std::uint8_t> value;
    for (std::size_t k = 0; k < DataSaltSize; ++k) {
        value.push_back(static_cast<std::uint8_t>(salt >> (8 * k)));
    }
    const TDataBlockBytes record = SerializeDataBlock(block);
    EncryptStreamAES(ZlibCompress(record, 9), value, BuildSaltedKey(salt), TAESKeySize::ks256);
    return value;
}

std::optional<TbvLCDataBlock> DecodeDataValue(std::span<const std::uint8_t> value) {
    if (value.size() < DataSaltSize) {
        return std::nullopt;
    }
    std::uint64_t salt = 0;
    for (std::size_t k = 0; k < DataSaltSize; ++k) {
        salt |= static_cast<std::uint64_t>(value[k]) << (8 * k);
    }
    std::vector<std::uint8_t> compressed;
    if (DecryptStreamAES(value.subspan(DataSaltSize), compressed, BuildSaltedKey(salt), TAESKeySize::ks256) !=
        TAESDecryptResult::Deciphered) {
        return std::nullopt;
    }
    const auto record = ZlibDecompress(compressed, DataBlockSize);
    if (!record || record->size() != DataBlockSize) {
        return std::nullopt;
    }
    TDataBlockBytes bytes{};
    std::copy(record->begin(), record->end(), bytes.begin());
    return DeserializeDataBlock(bytes);
}

} // namespace bvlc
