#include "gui/app/export_choice.h"

#include <gtest/gtest.h>

namespace bvlc {
namespace {

struct ChoiceCase {
    const char* chosen;
    bool jsonLinesFilter;
    const char* path;
    TExportFormat format;
};

TEST(ExportChoice, TheNameDecidesAndTheFilterFillsIn) {
    const ChoiceCase cases[] = {
        {"/tmp/r.csv", true, "/tmp/r.csv", TExportFormat::Csv},
        {"/tmp/r.JSONL", false, "/tmp/r.JSONL", TExportFormat::JsonLines},
        {"/tmp/r.json", false, "/tmp/r.json", TExportFormat::JsonLines},
        {"/tmp/r", false, "/tmp/r.csv", TExportFormat::Csv},
        {"/tmp/r", true, "/tmp/r.jsonl", TExportFormat::JsonLines},
        {"/tmp/r.txt", true, "/tmp/r.txt.jsonl", TExportFormat::JsonLines},
    };
    for (const ChoiceCase& c : cases) {
        const TExportChoice choice = ExportChoiceFor(QString::fromLatin1(c.chosen), c.jsonLinesFilter);
        EXPECT_EQ(choice.Path, QString::fromLatin1(c.path)) << c.chosen;
        EXPECT_EQ(choice.Format, c.format) << c.chosen;
    }
}

} // namespace
} // namespace bvlc
