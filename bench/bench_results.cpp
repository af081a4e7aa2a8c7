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

constexpr std::size_t kRows = 100'000;

std::vector<bvlc::TLinkItem> CheckedRows() {
    static const char* hosts[] = {"rapidgator.net", "mega.nz", "www.example.com", "files.example.org"};
    constexpr std::int32_t results[] = {200, 200, 200, 404, 500, -1, 429, 0};
    std::vector<bvlc::TLinkItem> rows(kRows);
    for (std::size_t i = 0; i < kRows; ++i) {
        rows[i].Link = "https://" + std::string(hosts[i % 4]) + "/file/" + std::to_string(i * 7919) +
                       "/a-fairly-long-file-name-" + std::to_string(i) + ".zip";
        rows[i].Result = results[i % 8];
        rows[i].FileSize = static_cast<std::int64_t>(i) * 4099;
        rows[i].Supported = i % 2 == 0;
        rows[i].Cause = rows[i].Result == -1 ? bvlc::TFailureCause::TimedOut : bvlc::TFailureCause::None;
    }
    return rows;
}

// A fresh folder for the run's files, removed when the program ends.
class BenchFolder {
public:
    BenchFolder() {
        std::string pattern = (fs::temp_directory_path() / "bvlc-bench-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr)
            throw std::runtime_error("cannot create a temporary folder");
        path_ = pattern;
    }
    ~BenchFolder() {
        std::error_code ignored;
        fs::remove_all(path_, ignored);
    }
    BenchFolder(const BenchFolder&) = delete;
    BenchFolder& operator=(const BenchFolder&) = delete;

    const fs::path& path() const { return path_; }

private:
    fs::path path_;
};

const BenchFolder& Folder() {
    static const BenchFolder folder;
    return folder;
}

void SaveKeptList(benchmark::State& state) {
    const auto rows = CheckedRows();
    const fs::path file = bvlc::KeptListPathIn(Folder().path());
    for (auto _ : state) {
        if (!bvlc::SaveKeptList(file, rows).ok())
            state.SkipWithError("save failed");
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(kRows));
    state.counters["file_MB"] = static_cast<double>(fs::file_size(file)) / 1e6;
}

void RestoreKeptList(benchmark::State& state) {
    const fs::path file = bvlc::KeptListPathIn(Folder().path());
    if (!bvlc::SaveKeptList(file, CheckedRows()).ok())
        state.SkipWithError("save failed");
    for (auto _ : state) {
        const bvlc::TKeptListLoad load = bvlc::LoadKeptList(file);
        if (load.Rows.size() != kRows)
            state.SkipWithError("restore failed");
        benchmark::DoNotOptimize(load.Rows.data());
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(kRows));
}

void ExportResults(benchmark::State& state, bvlc::TExportFormat format) {
    const auto rows = CheckedRows();
    const fs::path file = Folder().path() / "export.out";
    for (auto _ : state) {
        if (!bvlc::ExportResults(file, rows, format).ok())
            state.SkipWithError("export failed");
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(kRows));
}

void CountSummary(benchmark::State& state) {
    const auto rows = CheckedRows();
    for (auto _ : state)
        benchmark::DoNotOptimize(bvlc::CountSummary(rows));
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(kRows));
}

} // namespace

BENCHMARK(SaveKeptList)->Unit(benchmark::kMillisecond);
BENCHMARK(RestoreKeptList)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(ExportResults, Csv, bvlc::TExportFormat::Csv)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(ExportResults, JsonLines, bvlc::TExportFormat::JsonLines)->Unit(benchmark::kMillisecond);
BENCHMARK(CountSummary)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
