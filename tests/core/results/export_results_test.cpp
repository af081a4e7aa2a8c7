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
        EXPECT_EQ(CsvTextCell(c.text), c.cell);
    }
}

TEST(ResultCsv, RecordsCarryTheJsonLineValues) {
    TLinkItem unsupported = test::ResultRow("https://u.example/f", 200, TFailureCause::None, 1234);
    unsupported.Unsupported = true;
    TLinkItem supported = test::ResultRow("https://s.example/f", 404);
    supported.Supported = true;
    struct Case {
        TLinkItem item;
        std::string_view record;
    };
    TLinkItem decided =
        test::DecidedRow(200, TLinkVerdict::Unavailable, "premium-only", "body: Premium users only");
    decided.FileName = "movie.mkv";
    decided.FileSize = 1536;
    decided.Hoster = "Example Files";
    const Case cases[] = {
        {test::ResultRow("https://a.example/", 200, TFailureCause::None, 99),
         "https://a.example/,200,OK,unknown,99,,,,,"},
        {supported, "https://s.example/f,404,dead,supported,0,,,,,"},
        {unsupported, "https://u.example/f,200,unknown status,unsupported,1234,,,,,"},
        {test::ResultRow("https://t.example/", -3, TFailureCause::TimedOut),
         "https://t.example/,-3,timed out,unknown,0,timed_out,,,,"},
        {test::ResultRow("https://c.example/", -3, TFailureCause::ConnectionRefused),
         "https://c.example/,-3,connection refused,unknown,0,connection_refused,,,,"},
        {test::ResultRow("https://h.example/", -3, TFailureCause::HostNotFound),
         "https://h.example/,-3,host not found,unknown,0,host_not_found,,,,"},
        {test::ResultRow("https://r.example/", 429, TFailureCause::RateLimited),
         "https://r.example/,429,try later,unknown,0,rate_limited,,,,"},
        {test::ResultRow("-x", 0), "'-x,0,unchecked,unknown,0,,,,,"},
        {decided, "https://files.example/f/1,200,unavailable,unknown,1536,,premium-only,body: Premium users "
                  "only,movie.mkv,Example Files"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.item.Link);
        const std::string record = ResultCsvRecord(c.item);
        EXPECT_EQ(record, c.record);
        const auto json = nlohmann::json::parse(ResultJsonLine(c.item));
        std::vector<std::string> cells;
        std::istringstream split(record);
        for (std::string cell; std::getline(split, cell, ',');)
            cells.push_back(cell);
        if (record.ends_with(','))
            cells.emplace_back();
        ASSERT_EQ(cells.size(), 10u);
        EXPECT_EQ(cells[1], json.at("status").dump());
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
    TLinkItem item = test::DecidedRow(200, TLinkVerdict::Dead, "deleted", "title: \"Gone\", sorry\r\nx");
    item.FileName = "=cmd|' /C calc'!A0.zip";
    item.Hoster = "Bad\xff Host";
    EXPECT_EQ(ResultCsvRecord(item), "https://files.example/f/1,200,dead,unknown,0,,deleted,"
                                     "\"title: \"\"Gone\"\", sorry\r\nx\",'=cmd|' /C calc'!A0.zip,"
                                     "Bad\xef\xbf\xbd Host");
    const std::string line = ResultJsonLine(item);
    EXPECT_EQ(line.find('\n'), std::string::npos);
    const auto json = nlohmann::json::parse(line);
    EXPECT_EQ(json.at("evidence"), "title: \"Gone\", sorry\r\nx");
    EXPECT_EQ(json.at("file_name"), item.FileName);
    EXPECT_EQ(json.at("hoster"), "Bad\xef\xbf\xbd Host");
}

TEST(ResultCsv, FileHasTheHeaderAndOneCrLfRecordPerRow) {
    const std::vector<TLinkItem> rows = {test::ResultRow("https://a.example/", 200),
                                         test::ResultRow("https://b.example/\nx", 500)};
    EXPECT_EQ(ExportedResults(rows, TExportFormat::Csv),
              "link,status,verdict,host_support,file_size,error,reason,evidence,file_name,hoster\r\n"
              "https://a.example/,200,OK,unknown,0,,,,,\r\n"
              "\"https://b.example/\nx\",500,server error,unknown,0,,,,,\r\n");
    EXPECT_EQ(ExportedResults({}, TExportFormat::Csv),
              "link,status,verdict,host_support,file_size,error,reason,evidence,file_name,hoster\r\n");
}

TEST(ResultJsonLines, OneParsableLinePerRowInOrder) {
    auto rows = test::ManyRows(20);
    rows.push_back(test::ResultRow("https://x.example/\n\xff", 200));
    const std::string text = ExportedResults(rows, TExportFormat::JsonLines);
    std::istringstream lines(text);
    std::string line;
    std::size_t index = 0;
    while (std::getline(lines, line)) {
        ASSERT_LT(index, rows.size());
        EXPECT_EQ(line, ResultJsonLine(rows[index]));
        EXPECT_TRUE(nlohmann::json::accept(line));
        ++index;
    }
    EXPECT_EQ(index, rows.size());
    EXPECT_TRUE(text.ends_with('\n'));
    EXPECT_EQ(ExportedResults({}, TExportFormat::JsonLines), "");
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
        EXPECT_EQ(RepairUtf8(c.bytes), c.valid);
    }
}

class ExportFile : public testing::Test {
protected:
    test::TempEnvironment environment;
    fs::path folder = environment.dataHome();
    std::vector<TLinkItem> rows = test::ManyRows(50);

    std::vector<std::string> FolderNames() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(folder))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }
};

TEST_F(ExportFile, WritesEachFormatAndReplacesAnEarlierExport) {
    const fs::path target = folder / "results.out";
    std::ofstream(target) << "earlier";
    for (const TExportFormat format : {TExportFormat::Csv, TExportFormat::JsonLines}) {
        ASSERT_TRUE(ExportResults(target, rows, format).ok());
        EXPECT_EQ(test::ReadWholeFile(target), ExportedResults(rows, format));
    }
    EXPECT_EQ(FolderNames(), std::vector<std::string>{"results.out"});
}

TEST_F(ExportFile, UnwritablePlaceGivesTheReasonAndLeavesNothingBehind) {
    std::ofstream(folder / "plain") << "x";
    fs::create_directory(folder / "taken");
    std::ofstream(folder / "taken" / "inside") << "y";
    struct Case {
        fs::path target;
        std::string_view reason;
    };
    const Case cases[] = {
        {folder / "plain" / "results.csv", "Not a directory"},
        {folder / "missing" / "results.csv", "No such file or directory"},
        {folder / "taken", "Is a directory"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.target.string());
        const TFileWriteResult result = ExportResults(c.target, rows, TExportFormat::Csv);
        EXPECT_FALSE(result.ok());
        EXPECT_NE(result.Error.find(c.target.parent_path().string()), std::string::npos) << result.Error;
        EXPECT_NE(result.Error.find(c.reason), std::string::npos) << result.Error;
    }
    EXPECT_EQ(FolderNames(), (std::vector<std::string>{"plain", "taken"}));
    EXPECT_EQ(test::ReadWholeFile(folder / "plain"), "x");
    EXPECT_EQ(test::ReadWholeFile(folder / "taken" / "inside"), "y");
}

} // namespace
} // namespace bvlc
