// Linked into every test program: the program runs in a home of its own, and the account's home
// that the password database reports is that home too, so a test that unsets HOME still never
// reaches the real user's folders.
//
// BVLC_TEST_ACCOUNT_HOME says which home getpwuid_r gives for the own account: a path, or empty
// for "the account has none". A test changes it like any other variable (TempEnvironment::set).
#include <dlfcn.h>
#include <pwd.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>

namespace {

constexpr const char* AccountHomeVariable = "BVLC_TEST_ACCOUNT_HOME";

using PasswordLookup = int (*)(uid_t, passwd*, char*, size_t, passwd**);

PasswordLookup realLookup() {
    static const auto lookup = reinterpret_cast<PasswordLookup>(dlsym(RTLD_NEXT, "getpwuid_r"));
    return lookup;
}

// The folder lives as long as the program that made it; a forked copy leaves it alone. A test
// program started by a test stays in that test's home.
class PrivateHome {
public:
    PrivateHome() : m_owner(getpid()) {
        // Named in the header of every log the program writes: the suite's guard looks for it in
        // the real home (tests/isolation/real_home_guard.sh).
        setenv("DESKTOP_SESSION", "bvlc-test", 1);
        if (std::getenv(AccountHomeVariable) != nullptr) {
            return;
        }
        std::string pattern = (std::filesystem::temp_directory_path() / "bvlc-home-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr) {
            std::abort(); // no test may run in the real home
        }
        m_root = pattern;
        for (const char* sub : {"home", "config", "data", "cache", "runtime"}) {
            std::filesystem::create_directories(m_root / sub);
        }
        std::filesystem::permissions(m_root / "runtime", std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::replace);
        setenv("HOME", (m_root / "home").c_str(), 1);
        setenv(AccountHomeVariable, (m_root / "home").c_str(), 1);
        setenv("XDG_CONFIG_HOME", (m_root / "config").c_str(), 1);
        setenv("XDG_DATA_HOME", (m_root / "data").c_str(), 1);
        setenv("XDG_CACHE_HOME", (m_root / "cache").c_str(), 1);
        setenv("XDG_RUNTIME_DIR", (m_root / "runtime").c_str(), 1);
    }
    ~PrivateHome() {
        if (getpid() == m_owner && !m_root.empty()) {
            std::error_code ignored;
            std::filesystem::remove_all(m_root, ignored);
        }
    }
    PrivateHome(const PrivateHome&) = delete;
    PrivateHome& operator=(const PrivateHome&) = delete;

private:
    pid_t m_owner;
    std::filesystem::path m_root;
};

const PrivateHome privateHome;

} // namespace

extern "C" int getpwuid_r(uid_t uid, passwd* __restrict entry, char* __restrict buffer, size_t size,
                          passwd** __restrict found) {
    const int status = realLookup()(uid, entry, buffer, size, found);
    const char* home = std::getenv(AccountHomeVariable);
    if (status != 0 || *found == nullptr || uid != getuid() || home == nullptr) {
        return status;
    }
    if (home[0] == '\0') {
        *found = nullptr;
        return 0;
    }
    // The real entry's strings sit at the front of the buffer; the home goes behind the last one.
    char* end = buffer;
    for (char* text : {entry->pw_name, entry->pw_passwd, entry->pw_gecos, entry->pw_dir, entry->pw_shell}) {
        if (text != nullptr && text >= buffer && text < buffer + size) {
            end = std::max(end, text + std::strlen(text) + 1);
        }
    }
    const std::size_t length = std::strlen(home) + 1;
    if (static_cast<std::size_t>(buffer + size - end) < length) {
        *found = nullptr;
        return ERANGE;
    }
    std::memcpy(end, home, length);
    entry->pw_dir = end;
    return 0;
}

extern "C" passwd* getpwuid(uid_t uid) {
    static passwd entry{};
    static std::array<char, 16384> buffer{};
    passwd* found = nullptr;
    return getpwuid_r(uid, &entry, buffer.data(), buffer.size(), &found) == 0 ? found : nullptr;
}
