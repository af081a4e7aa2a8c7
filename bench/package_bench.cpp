// Judging the packages of a list from scratch: 100 000 rows, a third of them parts of 10-part
// packages on two hosts, the rest single files; what the window does a few times a second while
// results arrive, and the export once.
#include "core/package/row_packages.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace {

constexpr std::size_t Rows = 100'000;

std::vector<bvlc::LinkItem> listWithPackages() {
    std::vector<bvlc::LinkItem> rows(Rows);
    for (std::size_t i = 0; i < Rows; ++i) {
        const std::string host = i % 2 == 0 ? "https://a.example/f/" : "https://b.example/d/";
        if (i % 3 == 0) {
            const std::size_t package = i / 60;
            const std::size_t part = (i / 3) % 10 + 1;
            rows[i].link = host + std::to_string(i) + "/release-" + std::to_string(package) + ".part" +
                           std::to_string(part) + ".rar.html";
        } else {
            rows[i].link = host + std::to_string(i) + "/clip-" + std::to_string(i) + ".mp4";
        }
        rows[i].result = i % 97 == 0 ? 404 : 200;
    }
    return rows;
}

void judgeEveryPackage(benchmark::State& state) {
    const std::vector<bvlc::LinkItem> rows = listWithPackages();
    std::size_t packages = 0;
    for (auto _ : state) {
        const bvlc::PackageList list = bvlc::packagesOfRows(rows);
        packages = list.packages.size();
        benchmark::DoNotOptimize(list);
    }
    state.counters["packages"] = static_cast<double>(packages);
}
BENCHMARK(judgeEveryPackage)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
