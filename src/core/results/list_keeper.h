#pragma once

#include "core/check/link_item.h"

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace bvlc {

struct ListSaveResult {
    std::optional<std::string> error; // set when the list was not saved; says why
};

// Where the window keeps its list between starts. The window asks it to save and learns what
// happened; it tells the user about a failure and asks again at the next save. The kept list
// file is one such place; a results store can be another.
class ListKeeper {
public:
    virtual ~ListKeeper() = default;
    // Where the list goes, as the user is told it.
    virtual std::string place() const = 0;
    virtual ListSaveResult saveList(const std::vector<LinkItem>& rows) = 0;
};

// The kept list file (see kept_list_file.h).
class KeptListFileKeeper final : public ListKeeper {
public:
    explicit KeptListFileKeeper(std::filesystem::path file) : m_file(std::move(file)) {}
    std::string place() const override { return m_file.string(); }
    ListSaveResult saveList(const std::vector<LinkItem>& rows) override;

private:
    std::filesystem::path m_file;
};

} // namespace bvlc
