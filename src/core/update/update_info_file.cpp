#include "core/update/update_info_file.h"

#include "core/crypto/byte_io.h"
#include "core/crypto/crypto_aes.h"
#include "core/crypto/salted_key.h"
#include "core/crypto/zlib_codec.h"

namespace bvlc {

ByteVector BuildUpdateInfoFile(const TUpdateInfoPayload& payload, std::uint64_t salt) {
    ByteVector file;
    AppendLittleEndian(file, kUpdateInfoMagic);
    AppendLittleEndian(file, salt);
    const auto compressed = ZlibCompress(EncodeUpdateInfoPayload(payload));
    EncryptStreamAES(compressed, file, BuildSaltedKey(salt), TAESKeySize::ks256);
    return file;
}

TOpenedUpdateFile OpenUpdateInfoFile(std::span<const std::uint8_t> file) {
    ByteReader reader(file);
    const auto magic = reader.Read<std::uint32_t>();
    const auto salt = reader.Read<std::uint64_t>();
    if (!magic || !salt || *magic != kUpdateInfoMagic) {
        return TUpdateFileNotOurs{};
    }
    ByteVector compressed;
    // Other key material leaves `compressed` empty, which reads as an empty payload.
    DecryptStreamAES(reader.Rest(), compressed, BuildSaltedKey(*salt), TAESKeySize::ks256);
    if (compressed.empty()) {
        return ByteVector{};
    }
    auto payload = ZlibDecompress(compressed, kMaxUpdateInfoBytes);
    if (!payload) {
        return TUpdateFileDamaged{};
    }
    return std::move(*payload);
}

} // namespace bvlc
