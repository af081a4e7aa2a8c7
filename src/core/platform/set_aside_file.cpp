#include "core/platform/set_aside_file.h"

#include "core/platform/error_text.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <fcntl.h>

namespace bvlc {

namespace fs = std::filesystem;

// The kernel refuses to replace an existing name; the checking fallback is for file systems
// without RENAME_NOREPLACE, where a race can only lose to another process setting the same file aside.
bool renameWithoutReplacing(const fs::path& from, const fs::path& to) {
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0)
        return true;
    if (errno != EINVAL && errno != ENOSYS)
        return false;
    std::error_code error;
    if (fs::symlink_status(to, error).type() != fs::file_type::not_found) {
        errno = EEXIST;
        return false;
    }
    return ::rename(from.c_str(), to.c_str()) == 0;
}

SetAsideResult setFileAside(const fs::path& file, std::string_view suffix, std::string_view stamp) {
    const std::string baseName = file.filename().string() + std::string(suffix) + std::string(stamp);
    constexpr int Attempts = 1000;
    for (int attempt = 0; attempt < Attempts; ++attempt) {
        const fs::path target =
            file.parent_path() / (attempt == 0 ? baseName : baseName + "-" + std::to_string(attempt));
        if (renameWithoutReplacing(file, target))
            return {target, {}};
        if (errno != EEXIST)
            return {{}, "Cannot move " + file.string() + " aside: " + errorText(errno)};
    }
    return {{}, "Cannot move " + file.string() + " aside: every name is taken"};
}

SetAsideResult setDatabaseAside(const fs::path& file, std::string_view suffix, std::string_view stamp) {
    SetAsideResult moved = setFileAside(file, suffix, stamp);
    if (moved.movedTo.empty())
        return moved;
    for (const char* companion : {"-journal", "-wal", "-shm"}) {
        fs::path source = file;
        source += companion;
        fs::path target = moved.movedTo;
        target += companion;
        std::error_code missing;
        if (fs::symlink_status(source, missing).type() != fs::file_type::not_found)
            renameWithoutReplacing(source, target);
    }
    return moved;
}

std::string fileNameTimeStamp() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[32] = {};
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
    return text;
}

} // namespace bvlc
