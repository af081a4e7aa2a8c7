#include "core/crypto/zlib_codec.h"

#include <gtest/gtest.h>

#include <zlib.h>

namespace bvlc {
namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes text(std::size_t count) {
    Bytes bytes(count);
    for (std::size_t i = 0; i < count; ++i) {
        bytes[i] = static_cast<std::uint8_t>("link checker "[i % 13]);
    }
    return bytes;
}

TEST(ZlibCodec, RoundTripsInTheZlibFormatAtBestCompression) {
    const Bytes data = text(5000);
    const Bytes packed = zlibCompress(data);
    ASSERT_GE(packed.size(), 6u);
    EXPECT_EQ(packed[0], 0x78);
    EXPECT_EQ(packed[1], 0xDA); // FLEVEL 3: level 9

    uLongf size = static_cast<uLongf>(data.size());
    Bytes byZlib(data.size());
    ASSERT_EQ(uncompress(byZlib.data(), &size, packed.data(), static_cast<uLong>(packed.size())), Z_OK);
    EXPECT_EQ(byZlib, data);

    EXPECT_EQ(zlibDecompress(packed, data.size()), data);
    EXPECT_EQ(zlibDecompress(zlibCompress({}), 0), Bytes{});
}

TEST(ZlibCodec, RefusesDamagedOrOversizedStreams) {
    const Bytes data = text(3000);
    const Bytes packed = zlibCompress(data);

    Bytes trailing = packed;
    trailing.push_back(0);
    Bytes badChecksum = packed;
    badChecksum.back() ^= 1;
    Bytes badHeader = packed;
    badHeader[0] = 0x00;

    const struct {
        const char* name;
        Bytes input;
        std::size_t maxSize;
    } cases[] = {
        {"empty", {}, 10000},
        {"cut", Bytes(packed.begin(), packed.end() - 5), 10000},
        {"bytes after the end", trailing, 10000},
        {"wrong checksum", badChecksum, 10000},
        {"wrong header", badHeader, 10000},
        {"larger than allowed", packed, data.size() - 1},
        {"not compressed at all", data, 10000},
    };
    for (const auto& c : cases) {
        EXPECT_FALSE(zlibDecompress(c.input, c.maxSize).has_value()) << c.name;
    }
}

} // namespace
} // namespace bvlc
