// The kept list and the result exports with 100 000 checked rows: saving (encode, write, fsync,
// rename), restoring (read, checksum, decode), exporting as CSV and JSON Lines, and counting the
// summary from scratch. Files go to a fresh folder under $TMPDIR (default /tmp).
#include "core/results/export_results.h"
#include "core/results/kept_list_file.h"
#include "core/results/summary_counts.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

constexpr std::size_t Rows = 100'000;

std::vector<bvlc::LinkItem> checkedRows() {
    static const char* hosts[] = {"rapidgator.net", "mega.nz", "www.example.com", "files.example.org"};
    constexpr std::int32_t Results[] = {200, 200, 200, 404, 500, -1, 429, 0};
    std::vector<bvlc::LinkItem> rows(Rows);
    for (std::size_t i = 0; i < Rows; ++i) {
        rows[i].link = "https://" + std::string(hosts[i % 4]) + "/file/" + std::to_string(i * 7919) +
                       "/a-fairly-long-file-name-" + std::to_string(i) + ".zip";
        rows[i].result = Results[i % 8];
        // Widened to 64 bits before the multiplication; the last row gets 99,999 × 4099 =
        // 409,895,901 bytes.
        rows[i].fileSize = static_cast<std::int64_t>(i) * 4099;
        rows[i].supported = i % 2 == 0;
        // Only a -1 row carries a cause, which is one row in eight.
        rows[i].cause = rows[i].result == -1 ? bvlc::FailureCause::TimedOut : bvlc::FailureCause::None;
    }
    return rows;
}

// A fresh folder for the run's files, removed when the program ends.
class BenchFolder {
public:
    BenchFolder() {
        // mkdtemp replaces the six X in place, so the pattern must be a writable string, and
        // m_path can be set only after the call.
        std::string pattern = (fs::temp_directory_path() / "bvlc-bench-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr)
            throw std::runtime_error("cannot create a temporary folder");
        m_path = pattern;
    }
    ~BenchFolder() {
        // The error_code overload keeps remove_all from throwing file system errors out of the
        // destructor.
        std::error_code ignored;
        fs::remove_all(m_path, ignored);
    }
    // A copy would own the same folder and delete it while the first object still uses it.
    BenchFolder(const BenchFolder&) = delete;
    BenchFolder& operator=(const BenchFolder&) = delete;

    const fs::path& path() const { return m_path; }

private:
    fs::path m_path;
};

const BenchFolder& folder() {
    // Made on the first call and destroyed at program exit, so all benchmarks, and the repeated
    // calls the library makes of each, share one folder.
    static const BenchFolder Folder;
    return Folder;
}

void saveKeptList(benchmark::State& state) {
    const auto rows = checkedRows();
    const fs::path file = bvlc::keptListPathIn(folder().path());
    for (auto _ : state) {
        // The bvlc:: prefix is needed: this benchmark has the same name as the function it
        // measures.
        if (!bvlc::saveKeptList(file, rows).ok())
            state.SkipWithError("save failed");
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(Rows));
    state.counters["file_MB"] = static_cast<double>(fs::file_size(file)) / 1e6;
}

void restoreKeptList(benchmark::State& state) {
    const fs::path file = bvlc::keptListPathIn(folder().path());
    // Writes its own input outside the timed loop, so restoring also works when a filter leaves
    // out the save benchmark.
    if (!bvlc::saveKeptList(file, checkedRows()).ok())
        state.SkipWithError("save failed");
    for (auto _ : state) {
        // The loaded rows live for one iteration, so freeing them is part of the measured time.
        const bvlc::KeptListLoad load = bvlc::loadKeptList(file);
        if (load.rows.size() != Rows)
            state.SkipWithError("restore failed");
        benchmark::DoNotOptimize(load.rows.data());
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(Rows));
}

void exportResults(benchmark::State& state, bvlc::ExportFormat format) {
    const auto rows = checkedRows();
    const fs::path file = folder().path() / "export.out";
    for (auto _ : state) {
        if (!bvlc::exportResults(file, rows, format).ok())
            state.SkipWithError("export failed");
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(Rows));
}

void countSummary(benchmark::State& state) {
    const auto rows = checkedRows();
    for (auto _ : state)
        benchmark::DoNotOptimize(bvlc::countSummary(rows));
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(Rows));
}

} // namespace

BENCHMARK(saveKeptList)->Unit(benchmark::kMillisecond);
BENCHMARK(restoreKeptList)->Unit(benchmark::kMillisecond);
// The second argument only names the case (exportResults/Csv); the third is passed on as the
// format.
BENCHMARK_CAPTURE(exportResults, Csv, bvlc::ExportFormat::Csv)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(exportResults, JsonLines, bvlc::ExportFormat::JsonLines)->Unit(benchmark::kMillisecond);
BENCHMARK(countSummary)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
