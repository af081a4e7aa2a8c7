#include "gui/app/window/export_choice.h"

#include <gtest/gtest.h>

namespace bvlc {
namespace {

struct ChoiceCase {
    const char* chosen;
    bool jsonLinesFilter;
    const char* path;
    ExportFormat format;
};

TEST(ExportChoice, TheNameDecidesAndTheFilterFillsIn) {
    const ChoiceCase cases[] = {
        {"/tmp/r.csv", true, "/tmp/r.csv", ExportFormat::Csv},
        {"/tmp/r.JSONL", false, "/tmp/r.JSONL", ExportFormat::JsonLines},
        {"/tmp/r.json", false, "/tmp/r.json", ExportFormat::JsonLines},
        {"/tmp/r", false, "/tmp/r.csv", ExportFormat::Csv},
        {"/tmp/r", true, "/tmp/r.jsonl", ExportFormat::JsonLines},
        {"/tmp/r.txt", true, "/tmp/r.txt.jsonl", ExportFormat::JsonLines},
    };
    for (const ChoiceCase& c : cases) {
        const ExportChoice choice = exportChoiceFor(QString::fromLatin1(c.chosen), c.jsonLinesFilter);
        EXPECT_EQ(choice.path, QString::fromLatin1(c.path)) << c.chosen;
        EXPECT_EQ(choice.format, c.format) << c.chosen;
    }
}

} // namespace
} // namespace bvlc
