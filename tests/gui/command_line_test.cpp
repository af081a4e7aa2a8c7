#include "gui/app/desktop/command_line.h"
#include "main_window_fixture.h"
#include "support/file_text.h"
#include "support/temp_environment.h"
#include "update/wait_until.h"

#include <QDir>
#include <QMimeData>

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace bvlc::test {
namespace {

using Request = CommandLine::Request;

TEST(CommandLineTest, OptionsAndFilesAreRead) {
    struct Case {
        const char* name;
        QStringList arguments;
        Request request;
        QStringList files;
    };
    const Case cases[] = {
        {"nothing", {}, Request::Run, {}},
        {"files in order", {"a.txt", "dir/b.txt"}, Request::Run, {"a.txt", "dir/b.txt"}},
        {"help", {"--help"}, Request::Help, {}},
        {"short help", {"-h"}, Request::Help, {}},
        {"version", {"--version"}, Request::Version, {}},
        {"short version after a file", {"a.txt", "-v"}, Request::Version, {}},
        {"help wins over a wrong option", {"--bogus", "--help"}, Request::Help, {}},
        {"wrong option", {"--bogus", "a.txt"}, Request::Error, {}},
        // A single dash names a whole option: the h inside a Qt option is no request for help.
        {"unknown long option with one dash", {"-platformpluginpath", "/x"}, Request::Error, {}},
        {"a file named like an option", {"--", "-v"}, Request::Run, {"-v"}},
    };
    for (const Case& c : cases) {
        // The program's name goes in front, since the whole argument list is read. Files are
        // expected with Run only: "a.txt -v" has to give Version and no files.
        const CommandLine read = readCommandLine(QStringList{"BvLinkChecker"} + c.arguments);
        EXPECT_EQ(read.request, c.request) << c.name;
        EXPECT_EQ(read.files, c.files) << c.name;
        EXPECT_EQ(read.errorText.isEmpty(), c.request != Request::Error) << c.name;
    }
}

// The list a notice of bvlc-check opens the window on, and the rows it selects there.
TEST(CommandLineTest, AListToShowAndRowsToSelectAreRead) {
    const CommandLine read =
        readCommandLine({"BvLinkChecker", "--list", "Forum A", "--select", "https://a.example/1", "a.txt",
                         "--select", "https://a.example/2"});
    EXPECT_EQ(read.request, Request::Run);
    EXPECT_EQ(read.files, QStringList{"a.txt"});
    EXPECT_EQ(read.shown.listName, QStringLiteral("Forum A"));
    EXPECT_EQ(read.shown.links, (QStringList{"https://a.example/1", "https://a.example/2"}));
    // bvlc-check's Open passes each value in its option's argument.
    const CommandLine joined = readCommandLine({"BvLinkChecker", "--list=--foo", "--select=-x"});
    EXPECT_EQ(joined.request, Request::Run);
    EXPECT_EQ(joined.shown.listName, QStringLiteral("--foo"));
    EXPECT_EQ(joined.shown.links, QStringList{"-x"});
    const CommandLine alone = readCommandLine({"BvLinkChecker", "--select", "https://a.example/1"});
    EXPECT_EQ(alone.request, Request::Error);
    EXPECT_EQ(alone.errorText, QStringLiteral("--select needs --list"));
}

class OpenedFilesTest : public MainWindowTest {};

TEST_F(OpenedFilesTest, LinksOfTheFilesAreTakenInLikeADrop) {
    std::ofstream(m_environment.root() / "first.txt") << "https://example.com/1\nnot a link\n";
    std::ofstream(m_environment.root() / "second.txt") << "https://example.com/2\nhttps://example.com/1\n";
    // A relative name means the program's working folder.
    const QString previous = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(QString::fromStdString(m_environment.root().string())));
    const auto drop =
        filesAsDrop({"first.txt", "missing.txt", (m_environment.root() / "second.txt").c_str()});
    // Restored before the drop is taken in: first.txt is found after this only if filesAsDrop()
    // has already made the relative name absolute.
    QDir::setCurrent(previous);
    EXPECT_TRUE(window().dropLinks(*drop));
    EXPECT_TRUE(waitUntil([this] { return !window().isReadingFiles(); }));
    EXPECT_EQ(links(), (QStringList{"https://example.com/1", "https://example.com/2"}));
}

struct ProgramRun {
    int exitCode = -1;
    std::string out;
    std::string err;
};

// Runs the program with the arguments, its standard output and error caught in files of `folder`.
ProgramRun runProgramWith(const std::string& arguments, const std::filesystem::path& folder) {
    const std::string out = (folder / "out.txt").string();
    const std::string err = (folder / "err.txt").string();
    // The timeout ends a program that opens its window instead of leaving. `arguments` stands
    // unquoted, so the shell splits it into words.
    const int status = std::system(
        ("timeout 60 '" BVLC_GUI_EXE "' " + arguments + " >'" + out + "' 2>'" + err + "' </dev/null")
            .c_str());
    // system() returns a wait status, not the exit code, which WEXITSTATUS takes out of it; -1
    // means there was no normal exit.
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, readWholeFile(out), readWholeFile(err)};
}

// A folder that was never made holds nothing; exists() has to come first because is_empty() throws
// on a missing path.
bool holdsFiles(const std::filesystem::path& folder) {
    return std::filesystem::exists(folder) && !std::filesystem::is_empty(folder);
}

// Help and version need no display and leave settings, data folder and log alone; a wrong
// option is refused before any of them, too.
TEST(ProgramCommandLineTest, InformationAndRefusalsComeBeforeAnythingElse) {
    struct Case {
        const char* name;
        const char* platform;
        std::string arguments;
        int exitCode;
        std::string outPart;
        std::string errPart;
    };
    const Case cases[] = {
        {"version", "no-such-platform", "--version", 0, "BvLinkChecker 1.0.1\n", ""},
        {"help", "no-such-platform", "-h", 0, "BvLinkChecker [options] [FILE]...", ""},
        {"wrong option", "offscreen", "--bogus", 2, "", "BvLinkChecker: Unknown option 'bogus'."},
        // As bvlc-check's Open passes a list and a link named like Qt's own options: Qt's
        // application object leaves them to the program, which reads them as values.
        {"values named like Qt options", "offscreen", "--list=-platform --select=-reverse --bogus", 2, "",
         "BvLinkChecker: Unknown option 'bogus'."},
    };
    for (const Case& c : cases) {
        TempEnvironment environment;
        environment.set("QT_QPA_PLATFORM", c.platform);
        const ProgramRun run = runProgramWith(c.arguments, environment.root());
        EXPECT_EQ(run.exitCode, c.exitCode) << c.name << ": " << run.err;
        EXPECT_NE(run.out.find(c.outPart), std::string::npos) << c.name << ": " << run.out;
        EXPECT_NE(run.err.find(c.errPart), std::string::npos) << c.name << ": " << run.err;
        EXPECT_FALSE(holdsFiles(environment.configHome())) << c.name;
        EXPECT_FALSE(holdsFiles(environment.dataHome())) << c.name;
        EXPECT_FALSE(holdsFiles(environment.runtimeDir())) << c.name;
    }
}

} // namespace
} // namespace bvlc::test
