// The results store, timed on the whole bvlc-check process: a --max-age run over 100 000 links
// that are all fresh and OK in the store (no request may be made), and the store's cost on a
// 20 000-link run against a loopback server that answers at once, beside the same run without
// --state. Then what an edit of a 100 000-row list costs the store. Needs bvlc-check built in the
// same build folder.
#include "bench_timing.h"
#include "core/check/link_item.h"
#include "core/platform/sqlite_handle.h"
#include "core/results/results_store.h"
#include "support/loopback_server.h"
#include "support/temp_environment.h"

#include <httplib.h>

#include <benchmark/benchmark.h>

#include <sys/resource.h>
#include <sys/wait.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Each benchmark's files go to a TempEnvironment, which also keeps bvlc-check away from the
// user's settings and data.
using WorkFolder = bvlc::test::TempEnvironment;

// Answers every /ok/N at once with 200 and counts the requests.
class CountingServer {
public:
    CountingServer() {
        m_server.server().Get(R"(/ok/\d+)", [this](const httplib::Request&, httplib::Response& response) {
            ++m_requests;
            response.status = 200;
            response.set_content("x", "text/plain");
        });
        m_server.start();
    }
    std::string url(int item) const { return m_server.url("/ok/" + std::to_string(item)); }
    int takeRequests() { return m_requests.exchange(0); }

private:
    bvlc::test::LoopbackServer m_server;
    std::atomic<int> m_requests{0};
};

fs::path checkerPath() {
    return fs::read_symlink("/proc/self/exe").parent_path().parent_path() / "src/cli/bvlc-check";
}

fs::path writeList(const fs::path& folder, const CountingServer& server, int count) {
    const fs::path list = folder / "links.txt";
    std::ofstream out(list, std::ios::binary);
    for (int item = 0; item < count; ++item)
        out << server.url(item) << '\n';
    return list;
}

// CPU seconds (user and system) of the children that have ended so far.
double childrenCpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_CHILDREN, &usage);
    const auto seconds = [](const timeval& time) {
        return static_cast<double>(time.tv_sec) + static_cast<double>(time.tv_usec) / 1e6;
    };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

// Runs bvlc-check quietly with the arguments; its exit status.
int runChecker(const std::string& arguments, const fs::path& output) {
    const std::string command =
        checkerPath().string() + " " + arguments + " >" + output.string() + " 2>/dev/null";
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::size_t linesEndingIn(const fs::path& file, const std::string& end) {
    std::ifstream in(file, std::ios::binary);
    std::size_t count = 0;
    for (std::string line; std::getline(in, line);)
        count += line.ends_with(end) ? 1 : 0;
    return count;
}

// 100 000 links checked OK a minute ago, then `bvlc-check --state S --max-age 1d` over them.
void maxAgeOverFreshRows(benchmark::State& state) {
    constexpr int Links = 100000;
    const WorkFolder folder;
    CountingServer server;
    const fs::path list = writeList(folder.root(), server, Links);
    const fs::path store = folder.root() / "state.db";
    {
        const auto now =
            std::chrono::time_point_cast<std::chrono::seconds>(std::chrono::system_clock::now()) -
            std::chrono::seconds(60);
        std::vector<bvlc::StoredRow> rows;
        rows.reserve(Links);
        for (int item = 0; item < Links; ++item) {
            bvlc::LinkItem row;
            row.link = server.url(item);
            row.result = 200;
            row.history.addedAt = now;
            row.history.checkedAt = now;
            row.history.lastOkAt = now;
            rows.push_back({item, std::move(row)});
        }
        auto opening = bvlc::ResultsStore::open(store, std::chrono::seconds(1));
        if (!opening.step.ok() || !opening.store->writeRows(rows).ok()) {
            state.SkipWithError("cannot fill the store");
            return;
        }
    }
    const fs::path output = folder.root() / "out.txt";
    int status = 0;
    const double cpuBefore = childrenCpuSeconds();
    for (auto _ : state)
        status = runChecker("--state " + store.string() + " --max-age 1d " + list.string(), output);
    state.counters["checker_cpu_ms"] =
        (childrenCpuSeconds() - cpuBefore) * 1000 / static_cast<double>(state.iterations());
    state.counters["exit_status"] = status;
    state.counters["requests"] = server.takeRequests();
    state.counters["cached_lines"] = static_cast<double>(linesEndingIn(output, "\tcached"));
}
BENCHMARK(maxAgeOverFreshRows)->Unit(benchmark::kMillisecond)->Iterations(5);

// 20 000 links on a loopback server that answers at once: without a store (0), and with a new
// store that takes every result (1).
void loopbackRunWithAndWithoutStore(benchmark::State& state) {
    constexpr int Links = 20000;
    const bool stored = state.range(0) != 0;
    const WorkFolder folder;
    CountingServer server;
    const fs::path list = writeList(folder.root(), server, Links);
    const fs::path store = folder.root() / "state.db";
    const fs::path output = folder.root() / "out.txt";
    int status = 0;
    const double cpuBefore = childrenCpuSeconds();
    for (auto _ : state) {
        state.PauseTiming();
        for (const char* suffix : {"", "-wal", "-shm"})
            fs::remove(store.string() + suffix);
        state.ResumeTiming();
        const std::string options = stored ? "--state " + store.string() + " " : std::string();
        status = runChecker(options + "--jobs 8 --per-host 8 " + list.string(), output);
    }
    state.counters["checker_cpu_ms"] =
        (childrenCpuSeconds() - cpuBefore) * 1000 / static_cast<double>(state.iterations());
    state.counters["exit_status"] = status;
    state.counters["requests_per_run"] =
        static_cast<double>(server.takeRequests()) / static_cast<double>(state.iterations());
}
BENCHMARK(loopbackRunWithAndWithoutStore)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(3);

// The store of 100 000 rows after an edit of the window's list: one link added at the end (0),
// one removed from the top, which moves every other row (1).
void replaceAfterAnEdit(benchmark::State& state) {
    constexpr int Links = 100000;
    const WorkFolder folder;
    std::vector<bvlc::LinkItem> rows;
    rows.reserve(Links + 1);
    for (int item = 0; item < Links; ++item) {
        bvlc::LinkItem row;
        row.link = "https://files.example.net/file/" + std::to_string(item) + "/holiday-pictures.rar.html";
        row.result = 200;
        rows.push_back(std::move(row));
    }
    auto opening = bvlc::ResultsStore::open(folder.root() / "results.db", std::chrono::seconds(1));
    if (!opening.step.ok()) {
        state.SkipWithError("cannot open the store");
        return;
    }
    bvlc::ResultsStore& store = *opening.store;
    std::vector<bvlc::LinkItem> edited = rows;
    if (state.range(0) == 0) {
        bvlc::LinkItem added;
        added.link = "https://files.example.net/file/added";
        edited.push_back(added);
    } else {
        edited.erase(edited.begin());
    }
    for (auto _ : state) {
        state.PauseTiming();
        const bool filled = store.replaceRows(rows).ok();
        state.ResumeTiming();
        if (!filled || !store.replaceRows(edited).ok())
            state.SkipWithError("cannot write the store");
    }
}
BENCHMARK(replaceAfterAnEdit)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(3);

// What each link's kept checks cost a run's writes: 20 000 links checked twice over (a first
// check, then one that keeps the verdict), in batches of 256 as the writer makes them, into a
// store that keeps the checks (1) and into the same store with its check triggers dropped (0).
void checksOfTwoRuns(benchmark::State& state) {
    constexpr int Links = 20000;
    constexpr int Batch = 256;
    for (auto _ : state) {
        state.PauseTiming();
        const WorkFolder folder;
        auto opening = bvlc::ResultsStore::open(folder.root() / "results.db", std::chrono::seconds(1));
        if (!opening.step.ok()) {
            state.SkipWithError("cannot open the store");
            return;
        }
        bvlc::ResultsStore& store = *opening.store;
        if (state.range(0) == 0) {
            bvlc::SqliteConnection other;
            sqlite3* raw = nullptr;
            sqlite3_open((folder.root() / "results.db").c_str(), &raw);
            other.reset(raw);
            sqlite3_exec(raw, "DROP TRIGGER check_of_new_row; DROP TRIGGER check_of_changed_row", nullptr,
                         nullptr, nullptr);
        }
        state.ResumeTiming();
        for (int run = 0; run < 2; ++run) {
            std::vector<bvlc::StoredRow> rows;
            for (int item = 0; item < Links; ++item) {
                bvlc::LinkItem row;
                row.link =
                    "https://files.example.net/file/" + std::to_string(item) + "/holiday-pictures.rar.html";
                row.result = 200;
                row.evidence = "final URL https://files.example.net/file/" + std::to_string(item);
                row.history.checkedAt = bvlc::StoreTime(std::chrono::seconds(1'800'000'000 + run * 3600));
                rows.push_back({item, std::move(row)});
                if (rows.size() == Batch || item + 1 == Links) {
                    if (!store.writeRows(rows).ok())
                        state.SkipWithError("cannot write the store");
                    rows.clear();
                }
            }
        }
        state.PauseTiming();
        opening.store.reset();
        state.counters["store_MB"] = static_cast<double>(fs::file_size(folder.root() / "results.db")) / 1e6;
        state.ResumeTiming();
    }
}
BENCHMARK(checksOfTwoRuns)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

int main(int argc, char* argv[]) {
    bench::dropProxyVariables();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
