/*
 * Checks the fixed 1108-byte form of a data block: which offset a field has, how numbers and
 * booleans are stored, and that reading back gives the same block. One sample block with distinct
 * values serves both the offset and the round-trip test.
 */
#include "core/settings/data_block.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstring>

namespace bvlc {
namespace {

DataBlock distinctBlock() {
    DataBlock block;
    block.licenceAccepted = true;
    block.bool3 = true;
    block.firstStartedAt = 45658.25;
    block.pictureScheduledAt = 45700.5;
    block.date4 = -1.5;
    block.value1 = 0x01020304;
    block.value4 = -2;
    block.bigValue1 = 0x0102030405060708;
    block.bigValue4 = -3;
    // Byte 0 of a string field is its length, and the text starts at byte 1.
    block.string1[0] = 3;
    block.string1[1] = 'a';
    block.string4[255] = 0x7f;
    return block;
}

std::uint64_t readLittleEndian(const DataBlockBytes& bytes, std::size_t offset, std::size_t size) {
    std::uint64_t value = 0;
    for (std::size_t k = 0; k < size; ++k) {
        // Each later byte counts 256 times more, so 04 03 02 01 gives 0x01020304.
        value |= static_cast<std::uint64_t>(bytes[offset + k]) << (8 * k);
    }
    return value;
}

TEST(DataBlockLayout, FieldsSitAtTheirStoredOffsetsLittleEndian) {
    const DataBlockBytes bytes = serializeDataBlock(distinctBlock());
    const struct {
        const char* field;
        std::size_t offset;
        std::size_t size;
        // Holds raw bits without sign extension: -2 in four bytes is 0xfffffffe, and dates appear
        // as the bit pattern of their double.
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
        EXPECT_EQ(readLittleEndian(bytes, f.offset, f.size), f.value) << f.field;
    }
    // The last string begins at 852 and takes 256 bytes, which ends the record at 1108.
    EXPECT_EQ(bytes.size(), 1108u);
}

TEST(DataBlockLayout, RoundTripsEveryField) {
    const DataBlock block = distinctBlock();
    EXPECT_EQ(deserializeDataBlock(serializeDataBlock(block)), block);
    EXPECT_EQ(serializeDataBlock(DataBlock{}), DataBlockBytes{});
}

TEST(DataBlockLayout, AnyNonzeroBooleanByteIsTrue) {
    DataBlockBytes bytes{};
    // The lowest bit is clear here, so a reader testing just that bit would give false.
    bytes[0] = 0x80;
    bytes[3] = 0x01;
    const DataBlock block = deserializeDataBlock(bytes);
    EXPECT_TRUE(block.licenceAccepted);
    EXPECT_FALSE(block.bool2);
    EXPECT_TRUE(block.bool4);
}

} // namespace
} // namespace bvlc
