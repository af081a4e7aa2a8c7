#include "core/platform/xdg_dirs.h"
#include "core/settings/registry_hive.h"

#include "support/temp_environment.h"

#include <gtest/gtest.h>

namespace bvlc {
namespace {

namespace fs = std::filesystem;

TEST(RegistryLocation, FollowsTheXdgRules) {
    test::TempEnvironment environment;
    const fs::path home = environment.root() / "home";
    struct Case {
        std::optional<std::string> xdgConfigHome;
        std::optional<std::string> home;
        fs::path expected;
    };
    const Case cases[] = {
        {"/srv/cfg", home.string(), "/srv/cfg/Brantevo/registry.db"},
        {std::nullopt, home.string(), home / ".config/Brantevo/registry.db"},
        {"", home.string(), home / ".config/Brantevo/registry.db"},
        {"relative/cfg", home.string(), home / ".config/Brantevo/registry.db"}, // relative: ignored
        // Without a usable HOME the password database's home counts, the test's own here.
        {std::nullopt, std::nullopt, home / ".config/Brantevo/registry.db"},
        {std::nullopt, "relative-home", home / ".config/Brantevo/registry.db"},
    };
    for (const auto& c : cases) {
        environment.set("XDG_CONFIG_HOME", c.xdgConfigHome);
        environment.set("HOME", c.home);
        EXPECT_EQ(hive::registryDbPath(), c.expected)
            << c.xdgConfigHome.value_or("<unset>") << " / " << c.home.value_or("<unset>");
    }
}

TEST(RegistryLocation, DataHomeDefaultsToLocalShare) {
    test::TempEnvironment environment;
    environment.set("XDG_DATA_HOME", std::nullopt);
    EXPECT_EQ(xdgDataHome(), environment.root() / "home" / ".local/share");
}

} // namespace
} // namespace bvlc
