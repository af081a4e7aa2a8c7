#include "core/results/list_catalogue_file.h"

#include "core/platform/set_aside_file.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <system_error>

namespace bvlc {

namespace {

namespace fs = std::filesystem;

// A lists file is a few hundred bytes; anything this large is not one.
constexpr std::uintmax_t MaxListCatalogueBytes = std::uintmax_t{1024} * 1024;

struct ParsedCatalogue {
    std::optional<ListCatalogue> catalogue;
    std::string problem;
};

std::string readText(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

ParsedCatalogue parseCatalogue(const std::string& text) {
    const nlohmann::json document = nlohmann::json::parse(text, nullptr, false);
    if (document.is_discarded() || !document.is_object())
        return {std::nullopt, "not a JSON object"};
    const auto format = document.find("format");
    if (format == document.end() || !format->is_number_integer() || *format != ListCatalogueFormat)
        return {std::nullopt, "no format " + std::to_string(ListCatalogueFormat)};
    const auto lists = document.find("lists");
    if (lists == document.end() || !lists->is_array())
        return {std::nullopt, "no \"lists\" array"};
    std::vector<WatchedList> read;
    for (const nlohmann::json& entry : *lists) {
        if (!entry.is_object())
            continue;
        WatchedList list;
        list.name = entry.value("name", std::string());
        list.fileName = entry.value("file", std::string());
        list.schedule =
            listScheduleFromWord(entry.value("schedule", std::string())).value_or(ListSchedule::Off);
        read.push_back(std::move(list));
    }
    return {ListCatalogue::fromLists(read, document.value("shown", std::string())), {}};
}

// After a damaged lists file, the stores in the folder are lists again, named after their files.
ListCatalogue rescuedLists(const fs::path& dataFolder) {
    std::vector<WatchedList> found{{std::string(FirstListName), "results.db"}};
    std::error_code error;
    for (const fs::directory_entry& entry : fs::directory_iterator(dataFolder, error)) {
        const std::string name = entry.path().filename().string();
        if (name != "results.db" && isListStoreFileName(name))
            found.push_back({name.substr(0, name.size() - 3), name});
    }
    std::sort(found.begin() + 1, found.end(),
              [](const WatchedList& a, const WatchedList& b) { return a.fileName < b.fileName; });
    return ListCatalogue::fromLists(found, FirstListName);
}

} // namespace

fs::path listCataloguePathIn(const fs::path& dataFolder) {
    if (dataFolder.empty())
        return {};
    return dataFolder / ListCatalogueFileName;
}

ListCatalogueLoad loadListCatalogue(const fs::path& dataFolder) {
    ListCatalogueLoad load;
    const fs::path file = listCataloguePathIn(dataFolder);
    std::error_code error;
    if (file.empty() || !fs::exists(file, error))
        return load;
    ParsedCatalogue parsed;
    const std::uintmax_t size = fs::file_size(file, error);
    if (error)
        parsed.problem = "cannot be read: " + error.message();
    else if (size > MaxListCatalogueBytes)
        parsed.problem = "too large";
    else
        parsed = parseCatalogue(readText(file));
    if (parsed.catalogue) {
        load.catalogue = std::move(*parsed.catalogue);
        load.outcome = ListCatalogueOutcome::Restored;
        return load;
    }
    load.outcome = ListCatalogueOutcome::Damaged;
    const SetAsideResult aside = setFileAside(file, ".damaged-", fileNameTimeStamp());
    load.setAsidePath = aside.movedTo;
    load.detail = "The lists file " + file.string() + " is unusable (" + parsed.problem + ")";
    if (!aside.error.empty())
        load.detail += "; it could not be moved aside: " + aside.error;
    load.catalogue = rescuedLists(dataFolder);
    return load;
}

FileWriteResult saveListCatalogue(const fs::path& dataFolder, const ListCatalogue& catalogue) {
    nlohmann::ordered_json lists = nlohmann::ordered_json::array();
    for (const WatchedList& list : catalogue.lists())
        lists.push_back({{"name", list.name},
                         {"file", list.fileName},
                         {"schedule", std::string(listScheduleWord(list.schedule))}});
    const nlohmann::ordered_json document = {
        {"format", ListCatalogueFormat}, {"shown", catalogue.shownList().name}, {"lists", lists}};
    return writeFileAtomically(listCataloguePathIn(dataFolder), document.dump(2) + "\n");
}

fs::path listStorePath(const fs::path& dataFolder, const WatchedList& list) {
    if (dataFolder.empty())
        return {};
    return dataFolder / list.fileName;
}

std::string deleteListStore(const fs::path& dataFolder, const WatchedList& list) {
    const fs::path store = listStorePath(dataFolder, list);
    if (store.empty())
        return {};
    std::string problems;
    for (const char* suffix : {"", "-wal", "-shm"}) {
        fs::path file = store;
        file += suffix;
        std::error_code error;
        fs::remove(file, error);
        if (error)
            problems += (problems.empty() ? "" : "; ") + file.string() + ": " + error.message();
    }
    return problems;
}

} // namespace bvlc
