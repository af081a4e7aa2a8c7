// Intake of pasted text with the real host-table look-up: a list of one link per line, the same
// links in the middle of prose, and 10 MB lines without a single space.
#include "core/intake/add_links.h"
#include "core/intake/host_classifier.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

constexpr int kLines = 100000;
constexpr std::size_t kLongLineBytes = 10 * 1000 * 1000;

std::string LinkOfLine(int line) {
    static const char* hosts[] = {"rapidgator.net", "mega.nz", "www.example.com", "files.example.org"};
    return "https://" + std::string(hosts[line % 4]) + "/file/" + std::to_string(line) + "/name.zip";
}

// 90 000 distinct links on a few hosts, 5 000 repeats and 5 000 lines that are no links.
std::string MakeList() {
    std::string text;
    for (int i = 0; i < kLines; ++i) {
        if (i % 20 == 7)
            text += "  some words, not a link\r\n";
        else if (i % 20 == 13)
            text += LinkOfLine(i - 10) + "\n"; // a repeat
        else
            text += " " + LinkOfLine(i) + "\t\n";
    }
    return text;
}

// The same mix, each link after a label and followed by a remark, as in a forum post.
std::string MakeProse() {
    std::string text;
    for (int i = 0; i < kLines; ++i) {
        if (i % 20 == 7)
            text += "Some words: not a link, only text (and brackets).\r\n";
        else if (i % 20 == 13)
            text += "Again part " + std::to_string(i - 10) + ": " + LinkOfLine(i - 10) + ", see above.\n";
        else
            text += "Part " + std::to_string(i) + " of the set: " + LinkOfLine(i) + " (mirror), thanks!\n";
    }
    return text;
}

std::string MakeOneLongLink() {
    return "https://www.example.com/" + std::string(kLongLineBytes, 'a');
}

// Links in brackets with references and punctuation, glued together: every end rule at work.
std::string MakeGluedLinks() {
    std::string text;
    for (int i = 0; text.size() < kLongLineBytes; ++i)
        text += "(https://www.example.com/" + std::to_string(i) + "?a=1&amp;b=2).";
    return text;
}

void AddText(benchmark::State& state, const std::string& text) {
    for (auto _ : state) {
        std::vector<bvlc::TLinkItem> list;
        bvlc::TLinkIndex index;
        benchmark::DoNotOptimize(bvlc::AddLinksFromText(list, index, text, bvlc::ClassifyLinkHost));
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}

void HundredThousandLinesOfLinks(benchmark::State& state) {
    AddText(state, MakeList());
}

void HundredThousandLinesWithALinkInTheMiddle(benchmark::State& state) {
    AddText(state, MakeProse());
}

void TenMegabyteLineThatIsOneLink(benchmark::State& state) {
    AddText(state, MakeOneLongLink());
}

void TenMegabyteLineOfGluedLinks(benchmark::State& state) {
    AddText(state, MakeGluedLinks());
}

} // namespace

BENCHMARK(HundredThousandLinesOfLinks)->Unit(benchmark::kMillisecond);
BENCHMARK(HundredThousandLinesWithALinkInTheMiddle)->Unit(benchmark::kMillisecond);
BENCHMARK(TenMegabyteLineThatIsOneLink)->Unit(benchmark::kMillisecond);
BENCHMARK(TenMegabyteLineOfGluedLinks)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
