// Parsing and de-duplicating a paste of 100 000 lines: 90 000 distinct links on a few hosts,
// 5 000 repeats and 5 000 lines that are no links, with the real host-table look-up.
#include "core/intake/add_links.h"
#include "core/intake/host_classifier.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

std::string LinkOfLine(int line) {
    static const char* hosts[] = {"rapidgator.net", "mega.nz", "www.example.com", "files.example.org"};
    return "https://" + std::string(hosts[line % 4]) + "/file/" + std::to_string(line) + "/name.zip";
}

std::string MakePaste() {
    std::string text;
    for (int i = 0; i < 100000; ++i) {
        if (i % 20 == 7)
            text += "  some words, not a link\r\n";
        else if (i % 20 == 13)
            text += LinkOfLine(i - 10) + "\n"; // a repeat
        else
            text += " " + LinkOfLine(i) + "\t\n";
    }
    return text;
}

void AddHundredThousandLines(benchmark::State& state) {
    const std::string paste = MakePaste();
    for (auto _ : state) {
        std::vector<bvlc::TLinkItem> list;
        bvlc::TLinkIndex index;
        benchmark::DoNotOptimize(bvlc::AddLinksFromText(list, index, paste, bvlc::ClassifyLinkHost));
    }
    state.SetItemsProcessed(state.iterations() * 100000);
}

} // namespace

BENCHMARK(AddHundredThousandLines)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
