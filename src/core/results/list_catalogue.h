#pragma once

#include "core/results/list_schedule.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace bvlc {

// One named list: its rows live in a results store of their own in the data folder.
struct WatchedList {
    std::string name;     // as the user gave it, trimmed; unique in the catalogue (ignoring case)
    std::string fileName; // "results.db" for the first list, "list-<n>.db" for the others
    ListSchedule schedule = ListSchedule::Off;

    friend bool operator==(const WatchedList&, const WatchedList&) = default;
};

// The name the first list has before the user renames it.
inline constexpr std::string_view FirstListName = "Links";
inline constexpr std::size_t MaxListNameLength = 80; // bytes of UTF-8

enum class ListNameProblem { None, Empty, TooLong, Unprintable, Taken };

// The window's named lists and which one it shows. Never empty: the last list cannot go.
class ListCatalogue {
public:
    // One list, FirstListName in the results store that earlier versions kept alone.
    ListCatalogue();

    const std::vector<WatchedList>& lists() const { return m_lists; }
    std::size_t shown() const { return m_shown; }
    const WatchedList& shownList() const { return m_lists[m_shown]; }
    std::optional<std::size_t> find(std::string_view name) const;

    // Why `name` (trimmed) cannot name a list; `renaming` is the list that may keep its own name.
    ListNameProblem nameProblem(std::string_view name, std::optional<std::size_t> renaming = {}) const;

    struct Adding {
        std::optional<std::size_t>
            index; // set when the list was added, at the end, with a store file of its own
        ListNameProblem problem = ListNameProblem::None;
    };
    Adding addList(std::string_view name, ListSchedule schedule = ListSchedule::Off);
    ListNameProblem renameList(std::size_t index, std::string_view name);
    // The list taken out, for its store to be deleted; nothing for the last list or a bad index.
    // The shown list stays shown; when it is the one taken out, its neighbour is.
    std::optional<WatchedList> removeList(std::size_t index);
    void setSchedule(std::size_t index, ListSchedule schedule);
    void show(std::size_t index);

    // The lists as the lists file holds them: one whose name or file is bad or already taken is
    // left out, and none left gives the one first list. `shownName` comes back shown (the first
    // list when there is none of that name).
    static ListCatalogue fromLists(const std::vector<WatchedList>& lists, std::string_view shownName);

private:
    bool fileTaken(std::string_view fileName) const;
    std::string freeFileName() const;

    std::vector<WatchedList> m_lists;
    std::size_t m_shown = 0;
};

// "results.db" or "list-<digits>.db": a name alone, so that no lists file can point elsewhere.
bool isListStoreFileName(std::string_view fileName);

// The name with spaces around it taken off.
std::string trimmedListName(std::string_view name);

} // namespace bvlc
