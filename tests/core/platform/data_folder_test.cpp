#include "core/platform/data_folder.h"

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

TEST(DataFolder, IsXdgDataHomeWithTheProgramsFolders) {
    test::TempEnvironment environment;
    EXPECT_EQ(GetAppDataFolder(), environment.dataHome().string());
    EXPECT_EQ(AppDataPathIn("/home/ann/.local/share"), "/home/ann/.local/share/Brantevo/BvLC/");
    EXPECT_EQ(AppDataPathIn("/srv/data/"), "/srv/data/Brantevo/BvLC/");
    EXPECT_EQ(AppDataPathIn(""), "");
    EXPECT_EQ(UpdateFilePathIn("/srv/data/Brantevo/BvLC/"), "/srv/data/Brantevo/BvLC/LCupdates.cdb");
    EXPECT_EQ(UpdateFilePathIn(""), "") << "no data folder, no file in the current directory";
    environment.set("XDG_DATA_HOME", std::nullopt);
    EXPECT_EQ(GetAppDataFolder(), (environment.root() / "home" / ".local/share").string());
}

TEST(DataFolder, FirstStartCreatesItAndRecordsThatOnce) {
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

TEST(DataFolder, FolderThatCannotBeMadeIsRecordedAsFailed) {
    test::TempEnvironment environment;
    std::ofstream(environment.dataHome() / "Brantevo") << "a file where the folder belongs";

    EXPECT_EQ(PrepareAppDataPath(), (environment.dataHome() / "Brantevo/BvLC/").string());
    EXPECT_TRUE(RegValueExists(LastKey, "ForceDirectories"));
    EXPECT_FALSE(RegReadBool(LastKey, "ForceDirectories"));
}

} // namespace
} // namespace bvlc
