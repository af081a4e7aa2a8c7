// Feeds arbitrary bytes to the update-info reader. The first byte picks the layer: the raw file,
// a compressed stream framed with a valid header and key, or a payload compressed and framed,
// so the fuzzer reaches past the cipher's digest check and the zlib checks.

#include "core/crypto/byte_io.h"
#include "core/crypto/crypto_aes.h"
#include "core/crypto/salted_key.h"
#include "core/crypto/zlib_codec.h"
#include "core/update/ads_image_data.h"
#include "core/update/update_info_file.h"

#include <cstddef>
#include <cstdint>
#include <span>

namespace {

constexpr std::uint64_t Salt = 0x5EED;

bvlc::ByteVector frame(std::span<const std::uint8_t> compressed) {
    bvlc::ByteVector file;
    bvlc::appendLittleEndian(file, bvlc::UpdateInfoMagic);
    bvlc::appendLittleEndian(file, Salt);
    bvlc::encryptStreamAes(compressed, file, bvlc::buildSaltedKey(Salt), bvlc::AESKeySize::Ks256);
    return file;
}

void readAndQuery(std::span<const std::uint8_t> file) {
    bvlc::AdsImageData reader;
    reader.loadUpdFileFromStream(file);
    for (bool german : {true, false}) {
        (void)reader.getUpdateText(german);
        (void)reader.getUpdateLink(german);
        (void)reader.pictureLinkFor(german);
        (void)reader.pictureFor(german);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) {
        return 0;
    }
    const std::span<const std::uint8_t> rest(data + 1, size - 1);
    switch (data[0] % 3) {
    case 0:
        readAndQuery(rest);
        break;
    case 1:
        readAndQuery(frame(rest));
        break;
    default:
        readAndQuery(frame(bvlc::zlibCompress(rest, 1)));
        break;
    }
    return 0;
}
