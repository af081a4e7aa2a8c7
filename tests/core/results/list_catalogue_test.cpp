#include "core/results/list_catalogue.h"
#include "core/results/list_catalogue_file.h"
#include "support/file_text.h"
#include "support/temp_environment.h"

#include <gtest/gtest.h>

#include <fstream>

namespace bvlc {
namespace {

namespace fs = std::filesystem;

std::vector<std::string> namesOf(const ListCatalogue& catalogue) {
    std::vector<std::string> names;
    for (const WatchedList& list : catalogue.lists())
        names.push_back(list.name);
    return names;
}

void writeText(const fs::path& file, const std::string& text) {
    std::ofstream(file, std::ios::binary) << text;
}

TEST(ListCatalogue, StartsWithTheFirstListInTheOldStore) {
    const ListCatalogue catalogue;
    ASSERT_EQ(catalogue.lists().size(), 1U);
    EXPECT_EQ(catalogue.shownList().name, FirstListName);
    EXPECT_EQ(catalogue.shownList().fileName, "results.db");
    EXPECT_EQ(catalogue.shownList().schedule, ListSchedule::Off);
}

TEST(ListCatalogue, NamesAreTrimmedUniqueAndPrintable) {
    ListCatalogue catalogue;
    const ListCatalogue::Adding forum = catalogue.addList("  Forum A ", ListSchedule::Daily);
    ASSERT_EQ(forum.index, 1U);
    EXPECT_EQ(catalogue.lists()[1].name, "Forum A");
    EXPECT_EQ(catalogue.lists()[1].fileName, "list-2.db");
    struct Case {
        std::string name;
        ListNameProblem problem;
    };
    const Case cases[] = {
        {"", ListNameProblem::Empty},
        {"   ", ListNameProblem::Empty},
        {"forum a", ListNameProblem::Taken},
        {"LINKS", ListNameProblem::Taken},
        {"Line\nbreak", ListNameProblem::Unprintable},
        {"bad \xff byte", ListNameProblem::Unprintable},
        {std::string(MaxListNameLength + 1, 'x'), ListNameProblem::TooLong},
        {std::string(MaxListNameLength, 'x'), ListNameProblem::None},
        {"Blog – ünïcode", ListNameProblem::None},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(catalogue.nameProblem(c.name), c.problem);
        ListCatalogue copy = catalogue;
        EXPECT_EQ(copy.addList(c.name).problem, c.problem);
        EXPECT_EQ(copy.lists().size(), c.problem == ListNameProblem::None ? 3U : 2U);
    }
    // A list may keep its own name, in another case too, but not take another's.
    EXPECT_EQ(catalogue.renameList(1, "FORUM A"), ListNameProblem::None);
    EXPECT_EQ(catalogue.lists()[1].name, "FORUM A");
    EXPECT_EQ(catalogue.renameList(1, "links"), ListNameProblem::Taken);
    EXPECT_EQ(catalogue.renameList(7, "Elsewhere"), ListNameProblem::Empty);
    EXPECT_EQ(catalogue.lists()[1].fileName, "list-2.db");
}

TEST(ListCatalogue, RemovingKeepsAListShownAndNeverTheLast) {
    ListCatalogue catalogue;
    catalogue.addList("B");
    catalogue.addList("C");
    catalogue.addList("D");
    catalogue.show(3);
    EXPECT_EQ(catalogue.removeList(1)->name, "B"); // before the shown one: it stays shown
    EXPECT_EQ(catalogue.shownList().name, "D");
    EXPECT_EQ(catalogue.removeList(2)->fileName, "list-4.db"); // the shown, last one: its neighbour
    EXPECT_EQ(catalogue.shownList().name, "C");
    catalogue.show(0);
    EXPECT_EQ(catalogue.removeList(0)->name, "Links"); // the shown, first one: the next
    EXPECT_EQ(catalogue.shownList().name, "C");
    EXPECT_FALSE(catalogue.removeList(0));
    EXPECT_FALSE(catalogue.removeList(5));
    EXPECT_EQ(namesOf(catalogue), std::vector<std::string>{"C"});
    // A new list takes a file no list has, the freed ones included.
    EXPECT_EQ(catalogue.lists()[*catalogue.addList("E").index].fileName, "list-2.db");
}

TEST(ListCatalogue, FileRoundTripKeepsNamesSchedulesAndTheShownList) {
    test::TempEnvironment environment;
    const fs::path folder = environment.root();
    ListCatalogue catalogue;
    catalogue.addList("Forum A", ListSchedule::Every6Hours);
    catalogue.addList("Blog „B“", ListSchedule::Weekly);
    catalogue.renameList(0, "Release 1");
    catalogue.show(2);
    ASSERT_TRUE(saveListCatalogue(folder, catalogue).ok());
    const ListCatalogueLoad load = loadListCatalogue(folder);
    EXPECT_EQ(load.outcome, ListCatalogueOutcome::Restored);
    EXPECT_EQ(load.catalogue.lists(), catalogue.lists());
    EXPECT_EQ(load.catalogue.shown(), 2U);
    EXPECT_EQ(loadListCatalogue(folder / "none").outcome, ListCatalogueOutcome::NoFile);
}

TEST(ListCatalogue, BadEntriesAreLeftOutAndNoneLeftGivesTheFirstList) {
    test::TempEnvironment environment;
    const fs::path folder = environment.root();
    writeText(folder / "lists.json", R"({"format": 1, "shown": "missing", "lists": [
        {"name": "Forum", "file": "list-2.db", "schedule": "hourly"},
        {"name": "Escape", "file": "../../etc/passwd"},
        {"name": "Twice", "file": "list-2.db"},
        {"name": "forum", "file": "list-3.db"},
        {"name": "", "file": "list-4.db"},
        7,
        {"name": "Kept", "file": "list-5.db", "schedule": "weekly"}]})");
    ListCatalogueLoad load = loadListCatalogue(folder);
    EXPECT_EQ(load.outcome, ListCatalogueOutcome::Restored);
    EXPECT_EQ(namesOf(load.catalogue), (std::vector<std::string>{"Forum", "Kept"}));
    EXPECT_EQ(load.catalogue.lists()[0].schedule, ListSchedule::Off); // an unknown schedule is off
    EXPECT_EQ(load.catalogue.lists()[1].schedule, ListSchedule::Weekly);
    EXPECT_EQ(load.catalogue.shown(), 0U);
    writeText(folder / "lists.json", R"({"format": 1, "lists": [{"name": "x", "file": "/tmp/x.db"}]})");
    load = loadListCatalogue(folder);
    EXPECT_EQ(load.outcome, ListCatalogueOutcome::Restored);
    EXPECT_EQ(namesOf(load.catalogue), std::vector<std::string>{"Links"});
}

TEST(ListCatalogue, ADamagedFileIsSetAsideAndTheStoresFoundComeBack) {
    const char* const damaged[] = {"{\"format\": 1, \"lists\": [", "[]", "{\"format\": 2, \"lists\": []}",
                                   "{\"format\": 1}"};
    for (const char* text : damaged) {
        SCOPED_TRACE(text);
        test::TempEnvironment environment;
        const fs::path folder = environment.root();
        writeText(folder / "lists.json", text);
        writeText(folder / "list-7.db", "");
        writeText(folder / "list-3.db", "");
        writeText(folder / "other.db", "");
        const ListCatalogueLoad load = loadListCatalogue(folder);
        EXPECT_EQ(load.outcome, ListCatalogueOutcome::Damaged);
        EXPECT_FALSE(fs::exists(folder / "lists.json"));
        EXPECT_EQ(test::readWholeFile(load.setAsidePath), text);
        EXPECT_NE(load.detail.find("lists.json"), std::string::npos);
        EXPECT_EQ(namesOf(load.catalogue), (std::vector<std::string>{"Links", "list-3", "list-7"}));
        EXPECT_EQ(load.catalogue.lists()[2].fileName, "list-7.db");
    }
}

TEST(ListCatalogue, DeletingAListTakesItsStoreAndLog) {
    test::TempEnvironment environment;
    const fs::path folder = environment.root();
    const WatchedList list{"Forum", "list-2.db"};
    for (const char* name : {"list-2.db", "list-2.db-wal", "list-2.db-shm", "list-3.db"})
        writeText(folder / name, "x");
    EXPECT_EQ(deleteListStore(folder, list), "");
    EXPECT_FALSE(fs::exists(folder / "list-2.db"));
    EXPECT_FALSE(fs::exists(folder / "list-2.db-wal"));
    EXPECT_TRUE(fs::exists(folder / "list-3.db"));
    EXPECT_EQ(deleteListStore(folder, list), ""); // gone already: nothing fails
}

} // namespace
} // namespace bvlc
