// File → Open results… with a file that is no results store of ours: the window says why, and
// the list shown, its store and the chosen file stay as they were.
#include "core/platform/sqlite_handle.h"
#include "core/results/results_store_start.h"
#include "core/settings/app_data_path.h"
#include "main_window_fixture.h"
#include "support/file_text.h"

#include <QStatusBar>

#include <sys/stat.h>

#include <fstream>
#include <functional>

namespace bvlc::test {
namespace {

using namespace std::chrono_literals;

class ChosenResultsTest : public MainWindowTest {
public:
    std::filesystem::path storePath() const { return resultsStorePathIn(prepareAppDataPath()); }
    QStringList storedLinks() const {
        QStringList stored;
        for (const LinkItem& item : startResultsStore(storePath(), {}, 100ms).rows)
            stored << QString::fromStdString(item.link);
        return stored;
    }
    // The files of a folder, to see that nothing was set aside beside the chosen one.
    static std::vector<std::filesystem::path> filesIn(const std::filesystem::path& folder) {
        std::vector<std::filesystem::path> files;
        for (const auto& entry : std::filesystem::directory_iterator(folder))
            files.push_back(entry.path());
        std::sort(files.begin(), files.end());
        return files;
    }
};

struct RefusedCase {
    const char* name;
    std::function<std::filesystem::path(const std::filesystem::path& folder)> make;
    const char* reason; // a part of what the message says
};

TEST_F(ChosenResultsTest, AFileThatIsNoStoreOfOursIsRefusedAndNothingVanishes) {
    addNumberedLinks(2);
    ASSERT_TRUE(window().flushResults());
    const QStringList shown = links();
    ASSERT_EQ(storedLinks(), shown);
    const std::filesystem::path folder = m_environment.root() / "chosen";
    std::filesystem::create_directories(folder);
    const RefusedCase cases[] = {
        {"a pipe",
         [](const std::filesystem::path& in) {
             const auto path = in / "pipe.db";
             EXPECT_EQ(mkfifo(path.c_str(), 0600), 0);
             return path;
         },
         "not a file"},
        {"a device", [](const std::filesystem::path&) { return std::filesystem::path("/dev/null"); },
         "not a file"},
        {"a folder", [](const std::filesystem::path& in) { return in; }, "not a file"},
        {"a text file",
         [](const std::filesystem::path& in) {
             std::ofstream(in / "notes.db") << "not a database, just some text that is long enough to fill "
                                               "the header SQLite looks for in the first hundred bytes\n";
             return in / "notes.db";
         },
         "not a database"},
        {"another program's store",
         [](const std::filesystem::path& in) {
             const auto path = in / "other.db";
             sqlite3* raw = nullptr;
             EXPECT_EQ(sqlite3_open(path.c_str(), &raw), SQLITE_OK);
             const SqliteConnection other(raw);
             EXPECT_EQ(sqlite3_exec(raw, "CREATE TABLE notes(text)", nullptr, nullptr, nullptr), SQLITE_OK);
             return path;
         },
         "another program's file"},
        {"a damaged store",
         [this](const std::filesystem::path& in) {
             const auto path = in / "cut.db";
             std::string bytes = readWholeFile(storePath());
             bytes.resize(bytes.size() / 3); // cut short
             bytes.replace(100, 200, std::string(200, '\x7f'));
             std::ofstream(path, std::ios::binary) << bytes;
             return path;
         },
         ""},
    };
    for (const RefusedCase& c : cases) {
        SCOPED_TRACE(c.name);
        const std::filesystem::path chosen = c.make(folder);
        const std::vector<std::filesystem::path> before = filesIn(folder);
        const std::string bytes = std::filesystem::is_regular_file(chosen) ? readWholeFile(chosen) : "";
        EXPECT_FALSE(window().takeResultsFrom(QString::fromStdString(chosen.string())));
        const std::string said = statusBar().currentMessage().toStdString();
        EXPECT_NE(said.find(chosen.string()), std::string::npos) << said;
        EXPECT_NE(said.find(c.reason), std::string::npos) << said;
        EXPECT_EQ(links(), shown);
        EXPECT_EQ(window().resultsFile().toStdString(), storePath().string());
        EXPECT_EQ(filesIn(folder), before) << "nothing set aside, nothing made";
        if (std::filesystem::is_regular_file(chosen)) {
            EXPECT_EQ(readWholeFile(chosen), bytes);
        }
    }
    // The store of before still follows the list.
    window().addLinksFromText(QStringLiteral("https://example.com/later"));
    ASSERT_TRUE(window().flushResults());
    EXPECT_EQ(storedLinks(), links());
    EXPECT_EQ(links().size(), 3);
}

} // namespace
} // namespace bvlc::test
