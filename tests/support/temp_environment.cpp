#include "support/temp_environment.h"

#include <cstdlib>
#include <stdexcept>
#include <system_error>

namespace bvlc::test {

namespace {

std::filesystem::path makeTempFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "bvlc-test-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) {
        throw std::runtime_error("cannot create a temporary folder");
    }
    return pattern;
}

} // namespace

TempEnvironment::TempEnvironment() : m_root(makeTempFolder()) {
    for (const auto& sub : {"home", "config", "data", "runtime", "cache"}) {
        std::filesystem::create_directories(m_root / sub);
    }
    std::filesystem::permissions(runtimeDir(), std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::replace);
    set("HOME", (m_root / "home").string());
    set("BVLC_TEST_ACCOUNT_HOME", (m_root / "home").string()); // the password database's answer
    set("XDG_CONFIG_HOME", configHome().string());
    set("XDG_DATA_HOME", dataHome().string());
    set("XDG_RUNTIME_DIR", runtimeDir().string());
    set("XDG_CACHE_HOME", (m_root / "cache").string());
    // A program started inside a test never asks the maker's web host for updates: nothing listens
    // on the discard port, so the check fails at once.
    set("BVLC_UPDATE_URL", "http://127.0.0.1:9/LCupdates.cdb");
}

TempEnvironment::~TempEnvironment() {
    for (const auto& [name, value] : m_saved) {
        if (value) {
            setenv(name.c_str(), value->c_str(), 1);
        } else {
            unsetenv(name.c_str());
        }
    }
    std::error_code ignored;
    std::filesystem::remove_all(m_root, ignored);
}

void TempEnvironment::set(const std::string& name, const std::optional<std::string>& value) {
    if (!m_saved.contains(name)) {
        const char* old = std::getenv(name.c_str());
        m_saved[name] = old ? std::optional<std::string>(old) : std::nullopt;
    }
    if (value) {
        setenv(name.c_str(), value->c_str(), 1);
    } else {
        unsetenv(name.c_str());
    }
}

} // namespace bvlc::test
