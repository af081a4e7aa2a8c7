#include "core/results/list_catalogue.h"

#include "core/text/ascii_case.h"
#include "core/text/text_decoding.h"

#include <algorithm>
#include <charconv>

namespace bvlc {

namespace {

constexpr std::string_view FirstListFileName = "results.db";
constexpr std::string_view ListFilePrefix = "list-";
constexpr std::string_view ListFileSuffix = ".db";

bool hasControlCharacter(std::string_view text) {
    return std::any_of(text.begin(), text.end(), [](char c) {
        const auto byte = static_cast<unsigned char>(c);
        return byte < 0x20 || byte == 0x7F;
    });
}

} // namespace

std::string trimmedListName(std::string_view name) {
    const auto first = name.find_first_not_of(' ');
    if (first == std::string_view::npos)
        return {};
    const auto last = name.find_last_not_of(' ');
    return std::string(name.substr(first, last - first + 1));
}

bool isListStoreFileName(std::string_view fileName) {
    if (fileName == FirstListFileName)
        return true;
    if (!fileName.starts_with(ListFilePrefix) || !fileName.ends_with(ListFileSuffix))
        return false;
    const std::string_view digits = fileName.substr(
        ListFilePrefix.size(), fileName.size() - ListFilePrefix.size() - ListFileSuffix.size());
    return !digits.empty() && digits.size() <= 9 &&
           std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; });
}

ListCatalogue::ListCatalogue() : m_lists{{std::string(FirstListName), std::string(FirstListFileName)}} {}

std::optional<std::size_t> ListCatalogue::find(std::string_view name) const {
    const std::string trimmed = trimmedListName(name);
    for (std::size_t i = 0; i < m_lists.size(); ++i) {
        if (asciiEqualsIgnoringCase(m_lists[i].name, trimmed))
            return i;
    }
    return std::nullopt;
}

ListNameProblem ListCatalogue::nameProblem(std::string_view name, std::optional<std::size_t> renaming) const {
    const std::string trimmed = trimmedListName(name);
    if (trimmed.empty())
        return ListNameProblem::Empty;
    if (trimmed.size() > MaxListNameLength)
        return ListNameProblem::TooLong;
    if (hasControlCharacter(trimmed) || !isValidUtf8(trimmed))
        return ListNameProblem::Unprintable;
    const std::optional<std::size_t> same = find(trimmed);
    if (same && same != renaming)
        return ListNameProblem::Taken;
    return ListNameProblem::None;
}

bool ListCatalogue::fileTaken(std::string_view fileName) const {
    return std::any_of(m_lists.begin(), m_lists.end(),
                       [&](const WatchedList& list) { return list.fileName == fileName; });
}

std::string ListCatalogue::freeFileName() const {
    for (int number = 2;; ++number) {
        std::string candidate =
            std::string(ListFilePrefix) + std::to_string(number) + std::string(ListFileSuffix);
        if (!fileTaken(candidate))
            return candidate;
    }
}

ListCatalogue::Adding ListCatalogue::addList(std::string_view name, ListSchedule schedule) {
    const ListNameProblem problem = nameProblem(name);
    if (problem != ListNameProblem::None)
        return {std::nullopt, problem};
    m_lists.push_back({trimmedListName(name), freeFileName(), schedule});
    return {m_lists.size() - 1, ListNameProblem::None};
}

ListNameProblem ListCatalogue::renameList(std::size_t index, std::string_view name) {
    if (index >= m_lists.size())
        return ListNameProblem::Empty;
    const ListNameProblem problem = nameProblem(name, index);
    if (problem == ListNameProblem::None)
        m_lists[index].name = trimmedListName(name);
    return problem;
}

std::optional<WatchedList> ListCatalogue::removeList(std::size_t index) {
    if (index >= m_lists.size() || m_lists.size() == 1)
        return std::nullopt;
    WatchedList removed = std::move(m_lists[index]);
    m_lists.erase(m_lists.begin() + static_cast<std::ptrdiff_t>(index));
    if (m_shown > index || m_shown == m_lists.size())
        --m_shown;
    return removed;
}

void ListCatalogue::setSchedule(std::size_t index, ListSchedule schedule) {
    if (index < m_lists.size())
        m_lists[index].schedule = schedule;
}

void ListCatalogue::show(std::size_t index) {
    if (index < m_lists.size())
        m_shown = index;
}

ListCatalogue ListCatalogue::fromLists(const std::vector<WatchedList>& lists, std::string_view shownName) {
    ListCatalogue catalogue;
    catalogue.m_lists.clear();
    for (const WatchedList& list : lists) {
        if (catalogue.nameProblem(list.name) != ListNameProblem::None ||
            !isListStoreFileName(list.fileName) || catalogue.fileTaken(list.fileName))
            continue;
        catalogue.m_lists.push_back({trimmedListName(list.name), list.fileName, list.schedule});
    }
    if (catalogue.m_lists.empty())
        return ListCatalogue();
    catalogue.m_shown = catalogue.find(shownName).value_or(0);
    return catalogue;
}

} // namespace bvlc
