#include "core/settings/app_data_path.h"

#include "core/settings/registry.h"
#include "core/settings/registry_keys.h"

#include "support/temp_environment.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace bvlc {
namespace {

namespace fs = std::filesystem;
using reg::LastKey;

TEST(AppDataPath, FirstStartCreatesItAndRecordsThatOnce) {
    test::TempEnvironment environment;
    const std::string expected = (environment.dataHome() / "Brantevo/BvLC/").string();

    EXPECT_EQ(PrepareAppDataPath(), expected);
    EXPECT_TRUE(fs::is_directory(expected));
    EXPECT_TRUE(RegReadBool(LastKey, "ForceDirectories"));
    EXPECT_TRUE(RegValueExists(LastKey, "AppDataPath"));

    RegDeleteValue(LastKey, "AppDataPath");
    RegDeleteValue(LastKey, "ForceDirectories");
    EXPECT_EQ(PrepareAppDataPath(), expected);
    EXPECT_FALSE(RegValueExists(LastKey, "AppDataPath"));
    EXPECT_FALSE(RegValueExists(LastKey, "ForceDirectories"));
}

TEST(AppDataPath, FolderThatCannotBeMadeIsRecordedAsFailed) {
    test::TempEnvironment environment;
    std::ofstream(environment.dataHome() / "Brantevo") << "a file where the folder belongs";

    EXPECT_EQ(PrepareAppDataPath(), (environment.dataHome() / "Brantevo/BvLC/").string());
    EXPECT_TRUE(RegValueExists(LastKey, "ForceDirectories"));
    EXPECT_FALSE(RegReadBool(LastKey, "ForceDirectories"));
}

} // namespace
} // namespace bvlc
