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

    const std::filesystem::path& root() const { return root_; }
    std::filesystem::path configHome() const { return root_ / "config"; }
    std::filesystem::path dataHome() const { return root_ / "data"; }
    std::filesystem::path runtimeDir() const { return root_ / "runtime"; }

    // Sets (or with nullopt unsets) a variable until the object goes.
    void set(const std::string& name, const std::optional<std::string>& value);

private:
    std::filesystem::path root_;
    std::map<std::string, std::optional<std::string>> saved_;
};

} // namespace bvlc::test
