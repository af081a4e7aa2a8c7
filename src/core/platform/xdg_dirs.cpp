/*
 * Finds per-user base folders from the environment, with the home folder as fallback and the
 * password database behind that. Every source must give an absolute path; anything else counts as
 * not set and the next source is tried.
 */
#include "core/platform/xdg_dirs.h"

#include "core/platform/environment.h"

#include <pwd.h>
#include <unistd.h>

#include <vector>

namespace bvlc {

namespace {

std::filesystem::path absoluteFromEnvironment(const char* variable) {
    const std::string_view value = environmentValue(variable);
    if (!value.starts_with('/')) {
        return {};
    }
    return value;
}

std::filesystem::path homeFromPasswordDatabase() {
    long bufferSize = sysconf(_SC_GETPW_R_SIZE_MAX);
    // sysconf gives -1 when the system names no limit, hence the fixed size.
    std::vector<char> buffer(bufferSize > 0 ? static_cast<std::size_t>(bufferSize) : 16384);
    passwd entry{};
    passwd* found = nullptr;
    // A user without an entry is not an error for getpwuid_r: it returns 0 and leaves found null.
    // The strings of the entry lie in the buffer, so the path must be copied out before this
    // function ends.
    if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) != 0 || found == nullptr ||
        found->pw_dir == nullptr || found->pw_dir[0] != '/') {
        return {};
    }
    return found->pw_dir;
}

} // namespace

std::filesystem::path homeFolder() {
    auto home = absoluteFromEnvironment("HOME");
    return home.empty() ? homeFromPasswordDatabase() : home;
}

std::filesystem::path xdgBaseFolder(const char* variable, std::string_view homeRelative) {
    if (auto folder = absoluteFromEnvironment(variable); !folder.empty()) {
        return folder;
    }
    auto home = homeFolder();
    return home.empty() ? home : home / homeRelative;
}

} // namespace bvlc
