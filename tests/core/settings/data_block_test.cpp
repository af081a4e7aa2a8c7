#include "core/settings/data_block.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstring>

namespace bvlc {
namespace {

TbvLCDataBlock DistinctBlock() {
    TbvLCDataBlock block;
    block.licenceAccepted = true;
    block.Bool3 = true;
    block.firstStartedAt = 45658.25;
    block.pictureScheduledAt = 45700.5;
    block.Date4 = -1.5;
    block.Value1 = 0x01020304;
    block.Value4 = -2;
    block.BigValue1 = 0x0102030405060708;
    block.BigValue4 = -3;
    block.String1[0] = 3;
    block.String1[1] = 'a';
    block.String4[255] = 0x7f;
    return block;
}

std::uint64_t ReadLittleEndian(const TDataBlockBytes& bytes, std::size_t offset, std::size_t size) {
    std::uint64_t value = 0;
    for (std::size_t k = 0; k < size; ++k) {
        value |= static_cast<std::uint64_t>(bytes[offset + k]) << (8 * k);
    }
    return value;
}

TEST(DataBlockLayout, FieldsSitAtTheirStoredOffsetsLittleEndian) {
    const TDataBlockBytes bytes = SerializeDataBlock(DistinctBlock());
    const struct {
        const char* field;
        std::size_t offset;
        std::size_t size;
        std::uint64_t value;
    } fields[] = {
        {"licenceAccepted", 0, 1, 1},
        {"Bool2", 1, 1, 0},
        {"Bool3", 2, 1, 1},
        {"Bool4", 3, 1, 0},
        {"firstStartedAt", 4, 8, std::bit_cast<std::uint64_t>(45658.25)},
        {"pictureScheduledAt", 12, 8, std::bit_cast<std::uint64_t>(45700.5)},
        {"Date3", 20, 8, 0},
        {"Date4", 28, 8, std::bit_cast<std::uint64_t>(-1.5)},
        {"Value1", 36, 4, 0x01020304},
        {"Value2", 40, 4, 0},
        {"Value4", 48, 4, 0xfffffffe},
        {"BigValue1", 52, 8, 0x0102030405060708},
        {"BigValue4", 76, 8, 0xfffffffffffffffd},
        {"String1 length", 84, 1, 3},
        {"String1 text", 85, 1, 'a'},
        {"String2", 340, 1, 0},
        {"String3", 596, 1, 0},
        {"String4 last byte", 852 + 255, 1, 0x7f},
    };
    for (const auto& f : fields) {
        EXPECT_EQ(ReadLittleEndian(bytes, f.offset, f.size), f.value) << f.field;
    }
    EXPECT_EQ(bytes.size(), 1108u);
}

TEST(DataBlockLayout, RoundTripsEveryField) {
    const TbvLCDataBlock block = DistinctBlock();
    EXPECT_EQ(DeserializeDataBlock(SerializeDataBlock(block)), block);
    EXPECT_EQ(SerializeDataBlock(TbvLCDataBlock{}), TDataBlockBytes{});
}

TEST(DataBlockLayout, AnyNonzeroBooleanByteIsTrue) {
    TDataBlockBytes bytes{};
    bytes[0] = 0x80;
    bytes[3] = 0x01;
    const TbvLCDataBlock block = DeserializeDataBlock(bytes);
    EXPECT_TRUE(block.licenceAccepted);
    EXPECT_FALSE(block.Bool2);
    EXPECT_TRUE(block.Bool4);
}

} // namespace
} // namespace bvlc
