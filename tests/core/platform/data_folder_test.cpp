#include "core/platform/data_folder.h"

#include "support/temp_environment.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace bvlc {
namespace {

namespace fs = std::filesystem;

TEST(DataFolder, IsXdgDataHomeWithTheProgramsFolders) {
    test::TempEnvironment environment;
    EXPECT_EQ(getAppDataFolder(), environment.dataHome().string());
    EXPECT_EQ(appDataPathIn("/home/ann/.local/share"), "/home/ann/.local/share/Brantevo/BvLC/");
    EXPECT_EQ(appDataPathIn("/srv/data/"), "/srv/data/Brantevo/BvLC/");
    EXPECT_EQ(appDataPathIn(""), "");
    EXPECT_EQ(updateFilePathIn("/srv/data/Brantevo/BvLC/"), "/srv/data/Brantevo/BvLC/LCupdates.cdb");
    EXPECT_EQ(updateFilePathIn(""), "") << "no data folder, no file in the current directory";
    environment.set("XDG_DATA_HOME", std::nullopt);
    EXPECT_EQ(getAppDataFolder(), (environment.root() / "home" / ".local/share").string());
}

// Without HOME the account's home from the password database counts; without that, none is known.
TEST(DataFolder, FallsBackToTheAccountsHomeAndOtherwiseIsUnknown) {
    test::TempEnvironment environment;
    environment.set("XDG_DATA_HOME", std::nullopt);
    environment.set("HOME", std::nullopt);
    const fs::path account = environment.root() / "account";
    environment.set("BVLC_TEST_ACCOUNT_HOME", account.string());
    EXPECT_EQ(getAppDataFolder(), (account / ".local/share").string());
    environment.set("BVLC_TEST_ACCOUNT_HOME", "");
    EXPECT_EQ(getAppDataFolder(), "");
    EXPECT_EQ(createAppDataPath().appDataPath, "");
}

TEST(DataFolder, IsCreatedWhenMissingAndLeftAloneOnceItExists) {
    test::TempEnvironment environment;
    const std::string expected = (environment.dataHome() / "Brantevo/BvLC/").string();

    const AppDataPathCreation first = createAppDataPath();
    EXPECT_EQ(first.appDataPath, expected);
    EXPECT_TRUE(first.wasMissing);
    EXPECT_TRUE(first.created);
    EXPECT_TRUE(fs::is_directory(expected));

    const AppDataPathCreation second = createAppDataPath();
    EXPECT_EQ(second.appDataPath, expected);
    EXPECT_FALSE(second.wasMissing);
    EXPECT_FALSE(second.created);
}

TEST(DataFolder, FolderThatCannotBeMadeIsStillReturned) {
    test::TempEnvironment environment;
    std::ofstream(environment.dataHome() / "Brantevo") << "a file where the folder belongs";

    const AppDataPathCreation creation = createAppDataPath();
    EXPECT_EQ(creation.appDataPath, (environment.dataHome() / "Brantevo/BvLC/").string());
    EXPECT_TRUE(creation.wasMissing);
    EXPECT_FALSE(creation.created);
}

} // namespace
} // namespace bvlc
