#include "support/temp_environment.h"

#include <cstdlib>
#include <stdexcept>
#include <system_error>

namespace bvlc::test {

namespace {

std::filesystem::path MakeTempFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "bvlc-test-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) {
        throw std::runtime_error("cannot create a temporary folder");
    }
    return pattern;
}

} // namespace

TempEnvironment::TempEnvironment() : root_(MakeTempFolder()) {
    for (const auto& sub : {"home", "config", "data", "runtime", "cache"}) {
        std::filesystem::create_directories(root_ / sub);
    }
    std::filesystem::permissions(runtimeDir(), std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::replace);
    set("HOME", (root_ / "home").string());
    set("XDG_CONFIG_HOME", configHome().string());
    set("XDG_DATA_HOME", dataHome().string());
    set("XDG_RUNTIME_DIR", runtimeDir().string());
    set("XDG_CACHE_HOME", (root_ / "cache").string());
    // A program started inside a test never asks the maker's web host for updates: nothing listens
    // on the discard port, so the check fails at once.
    set("BVLC_UPDATE_URL", "http://127.0.0.1:9/LCupdates.cdb");
}

TempEnvironment::~TempEnvironment() {
    for (const auto& [name, value] : saved_) {
        if (value) {
            setenv(name.c_str(), value->c_str(), 1);
        } else {
            unsetenv(name.c_str());
        }
    }
    std::error_code ignored;
    std::filesystem::remove_all(root_, ignored);
}

void TempEnvironment::set(const std::string& name, const std::optional<std::string>& value) {
    if (!saved_.contains(name)) {
        const char* old = std::getenv(name.c_str());
        saved_[name] = old ? std::optional<std::string>(old) : std::nullopt;
    }
    if (value) {
        setenv(name.c_str(), value->c_str(), 1);
    } else {
        unsetenv(name.c_str());
    }
}

} // namespace bvlc::test
