#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <string>

namespace bvlc::test {

// A fresh temporary folder that HOME and the XDG_* variables point into for the object's life.
// The previous values come back, and the folder is removed, when it goes.
class TempEnvironment {
public:
    TempEnvironment();
    ~TempEnvironment();
    TempEnvironment(const TempEnvironment&) = delete;
    TempEnvironment& operator=(const TempEnvironment&) = delete;

    const std::filesystem::path& root() const { return m_root; }
    std::filesystem::path configHome() const { return m_root / "config"; }
    std::filesystem::path dataHome() const { return m_root / "data"; }
    std::filesystem::path runtimeDir() const { return m_root / "runtime"; }

    // Sets (or with nullopt unsets) a variable until the object goes.
    void set(const std::string& name, const std::optional<std::string>& value);

private:
    std::filesystem::path m_root;
    std::map<std::string, std::optional<std::string>> m_saved;
};

} // namespace bvlc::test
