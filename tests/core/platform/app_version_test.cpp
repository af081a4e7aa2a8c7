#include "core/platform/app_version.h"

#include <gtest/gtest.h>

namespace bvlc {
namespace {

TEST(AppVersion, PacksEachPartIntoOneByte) {
    const auto v = packFileVersion(1, 0, 1, 0);
    EXPECT_EQ(v.packed, 0x01000100u);
    EXPECT_EQ(v.major(), 1);
    EXPECT_EQ(v.minor(), 0);
    EXPECT_EQ(v.release(), 1);
    EXPECT_EQ(v.build(), 0);
}

TEST(AppVersion, PartsAbove255KeepOnlyTheirLowByte) {
    const auto v = packFileVersion(0x101, 0x2FF, 256, 0x1234);
    EXPECT_EQ(v.packed, 0x01FF0034u);
}

TEST(AppVersion, BuiltVersionIsTheProjectVersion) {
    EXPECT_EQ(getExeFileVersion().packed, 0x01000100u);
}

} // namespace
} // namespace bvlc
