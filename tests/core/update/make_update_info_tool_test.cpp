/*
 * Runs the built command-line tool as a separate process and judges it by its exit status and by
 * the file it leaves. One test has it write an update file and loads that through AdsImageData, so
 * the tool and the reader must agree on the format. The other passes faulty arguments and expects
 * a failing status and no output.
 */
#include "core/update/ads_image_data.h"
#include "support/temp_environment.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

namespace bvlc {
namespace {

// Runs the tool with a time bound; returns its exit status.
int runTool(const std::string& arguments) {
    const std::string command =
        std::string("timeout 60 ") + BVLC_MAKE_UPDATE_INFO_EXE + " " + arguments + " >/dev/null 2>&1";
    const int status = std::system(command.c_str());
    // std::system returns a wait status, so the exit code has to be unpacked. An abnormal end
    // becomes -1, which cannot be mistaken for success.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

void writeText(const std::filesystem::path& path, std::string_view text) {
    // The temporary stream is closed at the end of the statement, so the text is on disk before
    // the tool opens it.
    std::ofstream(path, std::ios::binary) << text;
}

TEST(MakeUpdateInfoTool, WritesAFileTheReaderUnderstands) {
    test::TempEnvironment env;
    const auto dir = env.root();
    writeText(dir / "de.jpg", "JPEG-DE");
    writeText(dir / "en.jpg", "JPEG-EN");
    writeText(dir / "de.txt", "Neu\r\nZweite Zeile");
    writeText(dir / "en.txt", "New");
    const auto out = dir / "LCupdates.cdb";
    ASSERT_EQ(runTool("--out " + out.string() + " --version 1.2.3.4 --days 3 --picture --image-de " +
                      (dir / "de.jpg").string() + " --image-en " + (dir / "en.jpg").string() + " --text-de " +
                      (dir / "de.txt").string() + " --text-en " + (dir / "en.txt").string() +
                      " --link-de https://example.com/de --link-en https://example.com/en --salt 77"),
              0);

    AdsImageData reader;
    ASSERT_TRUE(reader.loadUpdFile(out));
    EXPECT_EQ(reader.getUpdVersion(), 0x01020304u);
    // 0x80 comes from --picture and 3 from --days 3.
    EXPECT_EQ(reader.getFlags(), 0x83u);
    EXPECT_EQ(reader.pictureFor(true), (ByteVector{'J', 'P', 'E', 'G', '-', 'D', 'E'}));
    EXPECT_EQ(reader.getUpdateText(true), (std::vector<std::string>{"Neu", "Zweite Zeile"}));
    EXPECT_EQ(reader.getUpdateText(false), std::vector<std::string>{"New"});
    EXPECT_EQ(reader.getUpdateLink(true), "https://example.com/de");
    EXPECT_EQ(reader.getUpdateLink(false), "https://example.com/en");
}

TEST(MakeUpdateInfoTool, RefusesBadArgumentsWithoutWriting) {
    test::TempEnvironment env;
    const auto out = env.root() / "out.cdb";
    EXPECT_EQ(runTool("--help"), 0);
    const std::string o = "--out " + out.string();
    // 256 does not fit a version byte, and 128 does not fit the seven bits below the picture flag.
    for (const std::string& arguments : std::vector<std::string>{
             "--version 1.2.3.4", o, o + " --version 1.2.3", o + " --version 1.2.3.256",
             o + " --version 1.2.3.4 --days 128", o + " --version 1.2.3.4 --image-de /nonexistent",
             o + " --version 1.2.3.4 --unknown"}) {
        EXPECT_NE(runTool(arguments), 0) << arguments;
        EXPECT_FALSE(std::filesystem::exists(out)) << arguments;
    }
}

} // namespace
} // namespace bvlc
