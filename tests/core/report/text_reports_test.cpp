#include "core/report/junit_report.h"
#include "core/report/markdown_report.h"
#include "core/report/report_document.h"
#include "core/report/report_words.h"
#include "report_rows.h"
#include "support/file_text.h"
#include "support/temp_environment.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace bvlc {
namespace {

const std::filesystem::path ExpectedFolder = BVLC_REPORT_EXPECTED_DIR;

std::string fileText(const std::filesystem::path& path) {
    return test::readWholeFile(path);
}

ReportFacts sampleFacts() {
    ReportFacts facts;
    facts.programVersion = "1.0.1";
    facts.checkedAt = test::reportTime();
    return facts;
}

// The expected files were read line by line when they were written; a change to a report shows
// here as a difference to review, and BVLC_WRITE_EXPECTED=1 writes the new text for that review.
void expectLikeFile(const std::string& actual, const std::string& name) {
    const std::filesystem::path expected = ExpectedFolder / name;
    if (std::getenv("BVLC_WRITE_EXPECTED"))
        std::ofstream(expected, std::ios::binary) << actual;
    EXPECT_EQ(actual, fileText(expected)) << name;
}

TEST(MarkdownReport, SummaryLineThenEveryLinkWorstFirst) {
    expectLikeFile(markdownReport(test::reportRows()), "report.md");
}

TEST(MarkdownReport, CellsKeepTheirTextAndBreakNoTable) {
    struct Case {
        const char* text;
        const char* cell;
    };
    const Case cases[] = {
        {"plain name.rar", "plain name.rar"},
        {"a|b", "a\\|b"},
        {"*bold* _it_ `code` [x](y) <b> ~s~ back\\slash",
         "\\*bold\\* \\_it\\_ \\`code\\` \\[x\\](y) \\<b\\> \\~s\\~ back\\\\slash"},
        {"two\r\nlines\n", "two  lines "},
        {"bell\x07", "bell\\\\x07"}, // the escape of the control character, shown as written
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(markdownCell(c.text), c.cell);
    }
}

TEST(JunitReport, OneSuitePerFileAndAFailureForEveryLinkThatIsNotOk) {
    expectLikeFile(junitReport(test::reportRows(), sampleFacts()), "report.xml");
}

// xmllint (libxml2-utils) checks the report against the common JUnit schema in tests/support.
TEST(JunitReport, IsValidAgainstTheCommonJunitSchema) {
    if (std::system("command -v xmllint >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "xmllint is not installed (Debian: libxml2-utils)";
    test::TempEnvironment folder;
    std::vector<LinkItem> rows = test::reportRows();
    rows.push_back(LinkItem{"https://pasted.example/\x02<&>"}); // unchecked, from no file
    for (const auto& [name, report] : {std::pair{"sample.xml", junitReport(rows, sampleFacts())},
                                       std::pair{"empty.xml", junitReport({}, {})}}) {
        SCOPED_TRACE(name);
        const auto file = folder.root() / name;
        std::ofstream(file, std::ios::binary) << report;
        const std::string command =
            "xmllint --noout --schema '" + std::string(BVLC_JUNIT_XSD) + "' '" + file.string() + "' 2>&1";
        EXPECT_EQ(std::system(command.c_str()), 0) << report;
    }
}

TEST(ReportWords, SizesInUnitsOf1024) {
    struct Case {
        std::int64_t bytes;
        const char* words;
    };
    const Case cases[] = {{0, ""},          {1, "1 byte"},       {1023, "1023 bytes"},  {1024, "1.0 KB"},
                          {1536, "1.5 KB"}, {1048064, "1.0 MB"}, {734003200, "700 MB"}, {-5, ""}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bytes);
        EXPECT_EQ(fileSizeWords(c.bytes), c.words);
    }
}

TEST(ReportDocument, WritesTheChosenFormWholeOrNotAtAll) {
    test::TempEnvironment folder;
    const auto rows = test::reportRows();
    const auto file = folder.root() / "report.md";
    ASSERT_TRUE(writeReport(file, rows, ReportFormat::Markdown, sampleFacts()).ok());
    EXPECT_EQ(fileText(file), markdownReport(rows));
    EXPECT_EQ(reportDocument(rows, ReportFormat::Junit, sampleFacts()), junitReport(rows, sampleFacts()));
    const FileWriteResult failed =
        writeReport(folder.root() / "missing" / "report.md", rows, ReportFormat::Markdown, sampleFacts());
    EXPECT_FALSE(failed.ok());
    EXPECT_FALSE(std::filesystem::exists(folder.root() / "missing"));
}

} // namespace
} // namespace bvlc
