#include "core/results/export_results.h"
#include "core/results/result_csv.h"
#include "core/results/result_json.h"
#include "core/text/text_decoding.h"
#include "results_rows.h"
#include "support/file_text.h"
#include "support/temp_environment.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fstream>
#include <sstream>

namespace bvlc {
namespace {

namespace fs = std::filesystem;

TEST(ResultCsv, TextCellsAreQuotedAndDefusedAsNeeded) {
    struct Case {
        std::string_view text;
        std::string_view cell;
    };
    const Case cases[] = {
        {"https://example.com/a", "https://example.com/a"},
        {"", ""},
        {"https://example.com/a,b", "\"https://example.com/a,b\""},
        {"say \"hi\"", "\"say \"\"hi\"\"\""},
        {"line\nbreak", "\"line\nbreak\""},
        {"cr\rhere", "\"cr\rhere\""},
        {"=HYPERLINK(\"http://x\")", "\"'=HYPERLINK(\"\"http://x\"\")\""},
        {"+1", "'+1"},
        {"-2+3", "'-2+3"},
        {"@SUM(A1)", "'@SUM(A1)"},
        {"\tx", "'\tx"},
        {"\r=1", "\"'\r=1\""},
        {"a=b", "a=b"},
        {"'quoted", "'quoted"},
        {"caf\xc3\xa9", "caf\xc3\xa9"},
        {"bad\xff", "bad\xef\xbf\xbd"},
        {std::string_view("nul\0here", 8), "nul\\x00here"},
        {"bell\x07 and del\x7f", "bell\\x07 and del\\x7F"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.text));
        EXPECT_EQ(csvTextCell(c.text), c.cell);
    }
}

TEST(ResultCsv, RecordsCarryTheJsonLineValues) {
    LinkItem unsupported = test::resultRow("https://u.example/f", 200, FailureCause::None, 1234);
    unsupported.unsupported = true;
    LinkItem supported = test::resultRow("https://s.example/f", 404);
    supported.supported = true;
    struct Case {
        LinkItem item;
        std::string_view record;
    };
    LinkItem decided =
        test::decidedRow(200, LinkVerdict::Unavailable, "premium-only", "body: Premium users only");
    decided.fileName = "movie.mkv";
    decided.fileSize = 1536;
    decided.hoster = "Example Files";
    const Case cases[] = {
        {test::resultRow("https://a.example/", 200, FailureCause::None, 99),
         "https://a.example/,200,OK,unknown,99,,,,,,,,,,0"},
        {supported, "https://s.example/f,404,dead,supported,0,,,,,,,,,,0"},
        {unsupported, "https://u.example/f,200,unknown status,unsupported,1234,,,,,,,,,,0"},
        {test::resultRow("https://t.example/", -3, FailureCause::TimedOut),
         "https://t.example/,-3,timed out,unknown,0,timed_out,,,,,,,,,0"},
        {test::resultRow("https://c.example/", -3, FailureCause::ConnectionRefused),
         "https://c.example/,-3,connection refused,unknown,0,connection_refused,,,,,,,,,0"},
        {test::resultRow("https://h.example/", -3, FailureCause::HostNotFound),
         "https://h.example/,-3,host not found,unknown,0,host_not_found,,,,,,,,,0"},
        {test::resultRow("https://r.example/", 429, FailureCause::RateLimited),
         "https://r.example/,429,try later,unknown,0,rate_limited,,,,,,,,,0"},
        {test::resultRow("-x", 0), "'-x,0,unchecked,unknown,0,,,,,,,,,,0"},
        {decided, "https://files.example/f/1,200,unavailable,unknown,1536,,premium-only,body: Premium users "
                  "only,movie.mkv,Example Files,,,,,0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.item.link);
        const std::string record = resultCsvRecord(c.item);
        EXPECT_EQ(record, c.record);
        const auto json = nlohmann::json::parse(resultJsonLine(c.item));
        std::vector<std::string> cells;
        std::istringstream split(record);
        for (std::string cell; std::getline(split, cell, ',');)
            cells.push_back(cell);
        if (record.ends_with(','))
            cells.emplace_back();
        ASSERT_EQ(cells.size(), 15u);
        EXPECT_EQ(cells[1], json.at("status").dump());
        EXPECT_EQ(cells[14], json.at("http_status").dump());
        EXPECT_EQ(cells[2], json.at("verdict"));
        EXPECT_EQ(cells[3], json.at("host_support"));
        EXPECT_EQ(cells[4], json.at("file_size").dump());
        EXPECT_EQ(cells[5], json.value("error", ""));
        EXPECT_EQ(cells[6], json.at("reason"));
        EXPECT_EQ(cells[7], json.at("evidence"));
        EXPECT_EQ(cells[8], json.at("file_name"));
        EXPECT_EQ(cells[9], json.at("hoster"));
    }
}

// Evidence, names and hosters come from servers and rule files: a cell of theirs must neither
// break the record nor run as a formula, and a JSON line stays one valid line.
TEST(ResultCsv, TextFromServersStaysInItsCell) {
    LinkItem item = test::decidedRow(200, LinkVerdict::Dead, "deleted", "title: \"Gone\", sorry\r\nx");
    item.fileName = "=cmd|' /C calc'!A0.zip";
    item.hoster = "Bad\xff Host";
    EXPECT_EQ(resultCsvRecord(item), "https://files.example/f/1,200,dead,unknown,0,,deleted,"
                                     "\"title: \"\"Gone\"\", sorry\r\nx\",'=cmd|' /C calc'!A0.zip,"
                                     "Bad\xef\xbf\xbd Host,,,,,0");
    const std::string line = resultJsonLine(item);
    EXPECT_EQ(line.find('\n'), std::string::npos);
    const auto json = nlohmann::json::parse(line);
    EXPECT_EQ(json.at("evidence"), "title: \"Gone\", sorry\r\nx");
    EXPECT_EQ(json.at("file_name"), item.fileName.str());
    EXPECT_EQ(json.at("hoster"), "Bad\xef\xbf\xbd Host");
}

TEST(ResultCsv, FileHasTheHeaderAndOneCrLfRecordPerRow) {
    std::vector<LinkItem> rows = {test::resultRow("https://a.example/", 200),
                                  test::resultRow("https://b.example/\nx", 500)};
    rows[1].httpStatus = 500;
    EXPECT_EQ(exportedResults(rows, ExportFormat::Csv),
              std::string(ResultCsvHeader) + "\r\n" +
                  "https://a.example/,200,OK,unknown,0,,,,,,,,,,0\r\n"
                  "\"https://b.example/\nx\",500,server error,unknown,0,,,,,,,,,,500\r\n");
    EXPECT_EQ(exportedResults({}, ExportFormat::Csv), std::string(ResultCsvHeader) + "\r\n");
}

// Seven parts on two hosts, the third dead on both: every row of the package says so in both forms.
TEST(ResultExport, RowsOfAPackageCarryItsStateAndProblem) {
    std::vector<LinkItem> rows;
    for (int part = 1; part <= 7; ++part) {
        for (const char* host : {"https://a.example/f/", "https://b.example/f/"}) {
            const std::string link =
                host + std::to_string(part) + "/movie.part" + std::to_string(part) + ".rar.html";
            rows.push_back(test::resultRow(link, part == 3 ? 404 : 200));
            rows.back().supported = true;
        }
    }
    rows.push_back(test::resultRow("https://a.example/readme.txt", 200));
    const std::string json = exportedResults(rows, ExportFormat::JsonLines);
    std::istringstream lines(json);
    std::string line;
    std::size_t index = 0;
    for (; std::getline(lines, line); ++index) {
        SCOPED_TRACE(line);
        const auto object = nlohmann::json::parse(line);
        if (index == 14) {
            EXPECT_FALSE(object.contains("package"));
            continue;
        }
        EXPECT_EQ(object.at("package"), "movie.rar");
        EXPECT_EQ(object.at("package_part"), index / 2 + 1);
        EXPECT_EQ(object.at("package_state"), "incomplete");
        EXPECT_EQ(object.at("package_problem"), "part 3 of 7 dead on every host");
    }
    EXPECT_EQ(index, rows.size());
    const std::string csv = exportedResults(rows, ExportFormat::Csv);
    EXPECT_NE(
        csv.find(
            "https://b.example/f/3/movie.part3.rar.html,404,dead,supported,0,,,,,,movie.rar,3,incomplete,"
            "part 3 of 7 dead on every host,0\r\n"),
        std::string::npos)
        << csv;
    EXPECT_NE(csv.find("https://a.example/readme.txt,200,OK,unknown,0,,,,,,,,,,0\r\n"), std::string::npos)
        << csv;

    rows[4].result = 200; // part 3 on the first host comes back
    const auto complete = nlohmann::json::parse(resultJsonLine(rows[0], rowPackage(packagesOfRows(rows), 0)));
    EXPECT_EQ(complete.at("package_state"), "complete");
    EXPECT_EQ(complete.at("package_problem"), "");
}

TEST(ResultJsonLines, OneParsableLinePerRowInOrder) {
    auto rows = test::manyRows(20);
    rows.push_back(test::resultRow("https://x.example/\n\xff", 200));
    const std::string text = exportedResults(rows, ExportFormat::JsonLines);
    std::istringstream lines(text);
    std::string line;
    std::size_t index = 0;
    while (std::getline(lines, line)) {
        ASSERT_LT(index, rows.size());
        EXPECT_EQ(line, resultJsonLine(rows[index]));
        EXPECT_TRUE(nlohmann::json::accept(line));
        ++index;
    }
    EXPECT_EQ(index, rows.size());
    EXPECT_TRUE(text.ends_with('\n'));
    EXPECT_EQ(exportedResults({}, ExportFormat::JsonLines), "");
}

TEST(ValidUtf8, ReplacesEachByteOutsideAWellFormedSequence) {
    struct Case {
        std::string_view bytes;
        std::string_view valid;
    };
    const Case cases[] = {
        {"plain", "plain"},
        {"\xe2\x82\xac \xf0\x9f\x98\x80", "\xe2\x82\xac \xf0\x9f\x98\x80"},
        {"\xc0\xaf", "\xef\xbf\xbd\xef\xbf\xbd"},                                 // overlong '/'
        {"\xed\xa0\x80", "\xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbd"},                 // surrogate
        {"\xf4\x90\x80\x80", "\xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbd"}, // past U+10FFFF
        {"a\xe2\x82", "a\xef\xbf\xbd\xef\xbf\xbd"},                               // cut short
        {"\x80x", "\xef\xbf\xbdx"},
        {std::string_view("a\0b", 3), std::string_view("a\0b", 3)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::string(c.bytes)));
        EXPECT_EQ(repairUtf8(c.bytes), c.valid);
    }
}

class ExportFile : public testing::Test {
protected:
    test::TempEnvironment m_environment;
    fs::path m_folder = m_environment.dataHome();
    std::vector<LinkItem> m_rows = test::manyRows(50);

    std::vector<std::string> folderNames() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(m_folder))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }
};

TEST_F(ExportFile, WritesEachFormatAndReplacesAnEarlierExport) {
    const fs::path target = m_folder / "results.out";
    std::ofstream(target) << "earlier";
    for (const ExportFormat format : {ExportFormat::Csv, ExportFormat::JsonLines}) {
        ASSERT_TRUE(exportResults(target, m_rows, format).ok());
        EXPECT_EQ(test::readWholeFile(target), exportedResults(m_rows, format));
    }
    EXPECT_EQ(folderNames(), std::vector<std::string>{"results.out"});
}

TEST_F(ExportFile, UnwritablePlaceGivesTheReasonAndLeavesNothingBehind) {
    std::ofstream(m_folder / "plain") << "x";
    fs::create_directory(m_folder / "taken");
    std::ofstream(m_folder / "taken" / "inside") << "y";
    struct Case {
        fs::path target;
        std::string_view reason;
    };
    const Case cases[] = {
        {m_folder / "plain" / "results.csv", "Not a directory"},
        {m_folder / "missing" / "results.csv", "No such file or directory"},
        {m_folder / "taken", "Is a directory"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.target.string());
        const FileWriteResult result = exportResults(c.target, m_rows, ExportFormat::Csv);
        EXPECT_FALSE(result.ok());
        EXPECT_NE(result.error.find(c.target.parent_path().string()), std::string::npos) << result.error;
        EXPECT_NE(result.error.find(c.reason), std::string::npos) << result.error;
    }
    EXPECT_EQ(folderNames(), (std::vector<std::string>{"plain", "taken"}));
    EXPECT_EQ(test::readWholeFile(m_folder / "plain"), "x");
    EXPECT_EQ(test::readWholeFile(m_folder / "taken" / "inside"), "y");
}

} // namespace
} // namespace bvlc
