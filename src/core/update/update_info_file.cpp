/*
 * Packs an update payload into its file form and unpacks it again. Building puts the magic and the
 * salt in the clear before the enciphered part, because opening must read the salt first to
 * rebuild the key.
 */
#include "core/update/update_info_file.h"

#include "core/crypto/byte_io.h"
#include "core/crypto/crypto_aes.h"
#include "core/crypto/salted_key.h"
#include "core/crypto/zlib_codec.h"

namespace bvlc {

ByteVector buildUpdateInfoFile(const UpdateInfoPayload& payload, std::uint64_t salt) {
    ByteVector file;
    appendLittleEndian(file, UpdateInfoMagic);
    appendLittleEndian(file, salt);
    // Compression comes before encryption, as enciphered data hardly shrinks.
    const auto compressed = zlibCompress(encodeUpdateInfoPayload(payload));
    encryptStreamAes(compressed, file, buildSaltedKey(salt), AESKeySize::Ks256);
    return file;
}

OpenedUpdateFile openUpdateInfoFile(std::span<const std::uint8_t> file) {
    ByteReader reader(file);
    const auto magic = reader.read<std::uint32_t>();
    const auto salt = reader.read<std::uint64_t>();
    // A file under 12 bytes (4 for the magic, 8 for the salt) fails one of the reads and ends
    // here.
    if (!magic || !salt || *magic != UpdateInfoMagic) {
        return UpdateFileNotOurs{};
    }
    ByteVector compressed;
    // Other key material leaves `compressed` empty, which reads as an empty payload.
    decryptStreamAes(reader.rest(), compressed, buildSaltedKey(*salt), AESKeySize::Ks256);
    if (compressed.empty()) {
        return ByteVector{};
    }
    auto payload = zlibDecompress(compressed, MaxUpdateInfoBytes);
    if (!payload) {
        return UpdateFileDamaged{};
    }
    return std::move(*payload);
}

} // namespace bvlc
