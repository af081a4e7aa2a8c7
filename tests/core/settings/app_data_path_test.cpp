/*
 * Checks that prepareAppDataPath makes the data folder, returns its path and records the outcome
 * under LastKey. A temporary environment supplies the data home, and the registry values show
 * whether a record was written.
 */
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

    EXPECT_EQ(prepareAppDataPath(), expected);
    EXPECT_TRUE(fs::is_directory(expected));
    EXPECT_TRUE(regReadBool(LastKey, "ForceDirectories"));
    EXPECT_TRUE(regValueExists(LastKey, "AppDataPath"));

    // With the records gone and the folder still there, the second call must write neither value
    // again.
    regDeleteValue(LastKey, "AppDataPath");
    regDeleteValue(LastKey, "ForceDirectories");
    EXPECT_EQ(prepareAppDataPath(), expected);
    EXPECT_FALSE(regValueExists(LastKey, "AppDataPath"));
    EXPECT_FALSE(regValueExists(LastKey, "ForceDirectories"));
}

TEST(AppDataPath, FolderThatCannotBeMadeIsRecordedAsFailed) {
    test::TempEnvironment environment;
    std::ofstream(environment.dataHome() / "Brantevo") << "a file where the folder belongs";

    EXPECT_EQ(prepareAppDataPath(), (environment.dataHome() / "Brantevo/BvLC/").string());
    // Existence is checked separately so that a recorded false is told from a value never written.
    EXPECT_TRUE(regValueExists(LastKey, "ForceDirectories"));
    EXPECT_FALSE(regReadBool(LastKey, "ForceDirectories"));
}

} // namespace
} // namespace bvlc
