// Intake of pasted text with the real host-table look-up: a list of one link per line, the same
// links in the middle of prose, and 10 MB lines without a single space.
#include "core/intake/add_links.h"
#include "core/intake/host_classifier.h"

#include <benchmark/benchmark.h>

#include <string>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace {

constexpr int Lines = 100000;
constexpr std::size_t LongLineBytes = 10 * 1000 * 1000;

std::string linkOfLine(int line) {
    static const char* hosts[] = {"rapidgator.net", "mega.nz", "www.example.com", "files.example.org"};
    return "https://" + std::string(hosts[line % 4]) + "/file/" + std::to_string(line) + "/name.zip";
}

// 90 000 distinct links on a few hosts, 5 000 repeats and 5 000 lines that are no links.
std::string makeList() {
    std::string text;
    for (int i = 0; i < Lines; ++i) {
        if (i % 20 == 7)
            text += "  some words, not a link\r\n";
        else if (i % 20 == 13)
            text += linkOfLine(i - 10) + "\n"; // a repeat
        else
            text += " " + linkOfLine(i) + "\t\n";
    }
    return text;
}

// The same mix, each link after a label and followed by a remark, as in a forum post.
std::string makeProse() {
    std::string text;
    for (int i = 0; i < Lines; ++i) {
        if (i % 20 == 7)
            text += "Some words: not a link, only text (and brackets).\r\n";
        else if (i % 20 == 13)
            text += "Again part " + std::to_string(i - 10) + ": " + linkOfLine(i - 10) + ", see above.\n";
        else
            text += "Part " + std::to_string(i) + " of the set: " + linkOfLine(i) + " (mirror), thanks!\n";
    }
    return text;
}

std::string makeOneLongLink() {
    return "https://www.example.com/" + std::string(LongLineBytes, 'a');
}

// Links in brackets with references and punctuation, glued together: every end rule at work.
std::string makeGluedLinks() {
    std::string text;
    for (int i = 0; text.size() < LongLineBytes; ++i)
        text += "(https://www.example.com/" + std::to_string(i) + "?a=1&amp;b=2).";
    return text;
}

// Left to itself, glibc keeps a freed block for the next round only up to 32 MiB, so the figure
// jumped by a third when the list's rows crossed that size (95 000 rows of 352 bytes fit, of 360
// not) with the same work done. Each figure therefore says which memory it runs on: fresh from
// the system every round, as a program's first paste of a large list gets it, or kept by the heap
// from the round before, which leaves the intake's own work.
enum class Memory { Fresh, Kept };

void useMemory(Memory memory) {
#if defined(__GLIBC__)
    const bool fresh = memory == Memory::Fresh;
    mallopt(M_MMAP_MAX, fresh ? 65536 : 0);
    mallopt(M_MMAP_THRESHOLD, 128 * 1024);
    mallopt(M_TRIM_THRESHOLD, fresh ? 128 * 1024 : 1 << 30);
    malloc_trim(0);
#else
    (void)memory;
#endif
}

void addText(benchmark::State& state, const std::string& text, Memory memory = Memory::Fresh) {
    useMemory(memory);
    for (auto _ : state) {
        std::vector<bvlc::LinkItem> list;
        bvlc::LinkIndex index;
        benchmark::DoNotOptimize(bvlc::addLinksFromText(list, index, text, bvlc::classifyLinkHost));
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}

void hundredThousandLinesOfLinks(benchmark::State& state, Memory memory) {
    addText(state, makeList(), memory);
}

void hundredThousandLinesWithALinkInTheMiddle(benchmark::State& state, Memory memory) {
    addText(state, makeProse(), memory);
}

void tenMegabyteLineThatIsOneLink(benchmark::State& state) {
    addText(state, makeOneLongLink());
}

void tenMegabyteLineOfGluedLinks(benchmark::State& state) {
    addText(state, makeGluedLinks());
}

} // namespace

BENCHMARK_CAPTURE(hundredThousandLinesOfLinks, freshMemory, Memory::Fresh)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(hundredThousandLinesOfLinks, keptMemory, Memory::Kept)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(hundredThousandLinesWithALinkInTheMiddle, freshMemory, Memory::Fresh)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(hundredThousandLinesWithALinkInTheMiddle, keptMemory, Memory::Kept)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(tenMegabyteLineThatIsOneLink)->Unit(benchmark::kMillisecond);
BENCHMARK(tenMegabyteLineOfGluedLinks)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
