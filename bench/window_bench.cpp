// The main window with 100 000 links: pasting them, the grid model's calls and scrolling at
// growing list sizes (each call should cost the same whatever the size), sorting, filtering and
// selecting dead links, starting with 100 000 rows or one huge link in the results store, and the memory the
// rows take beyond an empty window. Runs on Qt's offscreen platform.
#include "core/results/results_store.h"
#include "core/settings/app_data_path.h"
#include "gui/app/desktop/connectivity.h"
#include "gui/app/list/link_filter_proxy.h"
#include "gui/app/list/link_grid_view.h"
#include "gui/app/list/link_list_model.h"
#include "gui/app/window/main_window.h"
#include "gui/app/window/start_up.h"
#include "support/temp_environment.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QScrollBar>

#include <benchmark/benchmark.h>

#include <malloc.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <random>
#include <stdexcept>
#include <vector>

namespace {

using bvlc::LinkListModel;
using bvlc::MainWindow;

// A typical file-hoster link of about 90 characters.
QString typicalLinks(int count) {
    QString text;
    text.reserve(count * 96);
    for (int i = 0; i < count; ++i)
        text += QStringLiteral("https://rapidgator.net/file/%1c0ffee%2/holiday-pictures-part%3.rar.html\r\n")
                    .arg(i, 8, 16, QLatin1Char('0'))
                    .arg(i * 7919, 10, 16, QLatin1Char('0'))
                    .arg(i % 50);
    return text;
}

std::unique_ptr<MainWindow> shownWindow() {
    auto window =
        bvlc::startMainWindow([](bvlc::InterfaceLanguage preselected) { return std::optional(preselected); });
    window->show();
    QApplication::processEvents();
    return window;
}

std::unique_ptr<MainWindow> windowWithLinks(int count) {
    auto window = shownWindow();
    window->addLinksFromText(typicalLinks(count));
    QApplication::processEvents();
    return window;
}

template <typename T> T& part(MainWindow& window, const char* name) {
    return *window.findChild<T*>(QString::fromLatin1(name));
}

// Every tenth row dead, every third OK, the rest unchecked.
void storeMixedResults(LinkListModel& model) {
    for (int row = 0; row < model.rowCount(); ++row) {
        if (row % 10 == 0 || row % 3 == 0) {
            bvlc::LinkItem item = model.rows()[static_cast<std::size_t>(row)];
            item.result = row % 10 == 0 ? 404 : 200;
            model.storeResult(row, item);
        }
    }
}

// Ctrl+V of 100 000 links into an empty window, until the grid shows them.
void pasteHundredThousandLinks(benchmark::State& state) {
    QApplication::clipboard()->setText(typicalLinks(100000));
    for (auto _ : state) {
        state.PauseTiming();
        auto window = shownWindow();
        state.ResumeTiming();
        window->pasteLinks();
        QApplication::processEvents();
        benchmark::DoNotOptimize(part<LinkListModel>(*window, "linkListModel").rowCount());
        state.PauseTiming();
        window.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(pasteHundredThousandLinks)->Unit(benchmark::kMillisecond)->Iterations(3);

// Every role the view asks for, for cells spread over the whole list, through the grid's view.
void modelDataCall(benchmark::State& state) {
    auto window = windowWithLinks(static_cast<int>(state.range(0)));
    const QAbstractItemModel& view = part<bvlc::LinkFilterProxy>(*window, "linkFilterProxy");
    std::mt19937 random(7);
    std::uniform_int_distribution<int> rows(0, view.rowCount() - 1);
    const int roles[] = {Qt::DisplayRole,
                         Qt::ToolTipRole,
                         LinkListModel::StatusIconRole,
                         LinkListModel::HostIconRole,
                         LinkListModel::TextLookRole,
                         LinkListModel::RowNumberRole};
    for (auto _ : state) {
        const int row = rows(random);
        for (int column = 0; column < LinkListModel::ColumnCount; ++column) {
            const QModelIndex index = view.index(row, column);
            for (int role : roles)
                benchmark::DoNotOptimize(view.data(index, role));
        }
    }
}
BENCHMARK(modelDataCall)->Arg(1000)->Arg(10000)->Arg(100000);

// One page down in the grid, painted.
void scrollGridOnePage(benchmark::State& state) {
    auto window = windowWithLinks(static_cast<int>(state.range(0)));
    auto& grid = part<bvlc::LinkGridView>(*window, "linkGrid");
    QScrollBar* bar = grid.verticalScrollBar();
    for (auto _ : state) {
        bar->setValue(bar->value() + bar->pageStep() > bar->maximum() ? 0 : bar->value() + bar->pageStep());
        grid.viewport()->repaint();
    }
}
BENCHMARK(scrollGridOnePage)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);

// A link of state.range(0) bytes in the list: one resize of the window, until the grid has drawn
// it (the row shows a bounded start of the link, so this should not grow with the link).
void resizeWithAHugeLink(benchmark::State& state) {
    auto window = shownWindow();
    window->addLinksFromText(QStringLiteral("https://example.com/") +
                             QString(static_cast<qsizetype>(state.range(0)), QLatin1Char('a')));
    QApplication::processEvents();
    bool wide = false;
    for (auto _ : state) {
        window->resize(wide ? 1200 : 900, 600);
        wide = !wide;
        QApplication::processEvents();
        window->repaint();
    }
}
BENCHMARK(resizeWithAHugeLink)->Arg(10 << 10)->Arg(100 << 10)->Arg(1 << 20)->Unit(benchmark::kMillisecond);

// A header click on the status column and back to list order, with the grid shown.
void sortHundredThousandRows(benchmark::State& state) {
    auto window = windowWithLinks(100000);
    storeMixedResults(part<LinkListModel>(*window, "linkListModel"));
    auto& grid = part<bvlc::LinkGridView>(*window, "linkGrid");
    bool byStatus = true;
    for (auto _ : state) {
        grid.sortByColumn(byStatus ? LinkListModel::StatusColumn : LinkListModel::LinkColumn,
                          Qt::AscendingOrder);
        QApplication::processEvents();
        byStatus = !byStatus;
    }
}
BENCHMARK(sortHundredThousandRows)->Unit(benchmark::kMillisecond)->Iterations(6);

// The filter bar's Not OK and All in turn, then a text typed into its field.
void filterHundredThousandRows(benchmark::State& state) {
    auto window = windowWithLinks(100000);
    storeMixedResults(part<LinkListModel>(*window, "linkListModel"));
    auto& status = part<QComboBox>(*window, "filterStatus");
    int step = 0;
    for (auto _ : state) {
        status.setCurrentIndex(step % 2 == 0 ? 1 : 0);
        QApplication::processEvents();
        ++step;
    }
}
BENCHMARK(filterHundredThousandRows)->Unit(benchmark::kMillisecond)->Iterations(6);

// Edit → Select dead links with 10 000 dead rows spread over the list.
void selectDeadOfHundredThousandRows(benchmark::State& state) {
    auto window = windowWithLinks(100000);
    storeMixedResults(part<LinkListModel>(*window, "linkListModel"));
    auto& selectDead = part<QAction>(*window, "selectDeadAction");
    for (auto _ : state) {
        selectDead.trigger();
        QApplication::processEvents();
    }
}
BENCHMARK(selectDeadOfHundredThousandRows)->Unit(benchmark::kMillisecond)->Iterations(6);

// The results store in the data folder holds `rows`; each iteration starts from that file, as a
// later start of the window would find it.
class StoredStart {
public:
    explicit StoredStart(const std::vector<bvlc::LinkItem>& rows)
        : m_file(bvlc::resultsStorePathIn(bvlc::prepareAppDataPath())) {
        {
            auto opening = bvlc::ResultsStore::open(m_file, std::chrono::seconds(1));
            if (!opening.step.ok() || !opening.store->replaceRows(rows).ok())
                throw std::runtime_error("cannot fill the results store");
        } // closing it leaves everything in the one file
        m_copy = m_file;
        m_copy += ".bench";
        std::filesystem::copy_file(m_file, m_copy, std::filesystem::copy_options::overwrite_existing);
    }
    ~StoredStart() {
        removeStore();
        std::filesystem::remove(m_copy);
    }
    StoredStart(const StoredStart&) = delete;
    StoredStart& operator=(const StoredStart&) = delete;

    // The store back as it was filled (or none), whatever the last window wrote to it.
    void reset(bool stored) {
        removeStore();
        if (stored)
            std::filesystem::copy_file(m_copy, m_file);
    }

private:
    void removeStore() {
        for (const char* suffix : {"", "-wal", "-shm"})
            std::filesystem::remove(m_file.string() + suffix);
    }

    std::filesystem::path m_file;
    std::filesystem::path m_copy;
};

// From a new window to a shown one with its rows (Arg 1 or more) or none (Arg 0).
void timeWindowStarts(benchmark::State& state, StoredStart& start) {
    for (auto _ : state) {
        state.PauseTiming();
        start.reset(state.range(0) != 0);
        state.ResumeTiming();
        auto window = shownWindow();
        benchmark::DoNotOptimize(part<LinkListModel>(*window, "linkListModel").rowCount());
        state.PauseTiming();
        window.reset();
        state.ResumeTiming();
    }
}

// A window start that finds 100 000 checked rows in the results store, against a start with none.
void startWithHundredThousandStoredRows(benchmark::State& state) {
    const auto checkedAt =
        std::chrono::time_point_cast<std::chrono::seconds>(std::chrono::system_clock::now());
    std::vector<bvlc::LinkItem> rows;
    rows.reserve(100000);
    const QStringList links = typicalLinks(100000).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    for (int row = 0; row < links.size(); ++row) {
        bvlc::LinkItem item;
        item.link = links[row].toStdString();
        item.result = row % 10 == 0 ? 404 : 200;
        item.history.addedAt = checkedAt;
        item.history.checkedAt = checkedAt;
        if (item.result == 200)
            item.history.lastOkAt = checkedAt;
        rows.push_back(std::move(item));
    }
    StoredStart start(rows);
    timeWindowStarts(state, start);
}
BENCHMARK(startWithHundredThousandStoredRows)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(3);

// A window start that finds one stored link of state.range(0) bytes.
void startWithAHugeLink(benchmark::State& state) {
    bvlc::LinkItem item;
    item.link = "https://example.com/" + std::string(static_cast<std::size_t>(state.range(0)), 'a');
    StoredStart start({item});
    timeWindowStarts(state, start);
}
BENCHMARK(startWithAHugeLink)->Arg(10 << 10)->Arg(1 << 20)->Unit(benchmark::kMillisecond)->Iterations(5);

long residentKiB() {
    std::ifstream status("/proc/self/status");
    std::string word;
    while (status >> word) {
        if (word == "VmRSS:") {
            long kib = 0;
            status >> kib;
            return kib;
        }
    }
    return 0;
}

// Resident memory of a window holding 100 000 links beyond the same window empty.
void memoryOfHundredThousandLinks(benchmark::State& state) {
    for (auto _ : state) {
        auto window = shownWindow();
        malloc_trim(0);
        const long before = residentKiB();
        window->addLinksFromText(typicalLinks(100000));
        QApplication::processEvents();
        malloc_trim(0);
        const long after = residentKiB();
        state.counters["extra_MB"] = static_cast<double>(after - before) / 1024.0;
        state.counters["rows"] =
            static_cast<double>(part<LinkListModel>(*window, "linkListModel").rowCount());
    }
}
BENCHMARK(memoryOfHundredThousandLinks)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char* argv[]) {
    if (std::getenv("QT_QPA_PLATFORM") == nullptr)
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    // Settings, data folder and log go to a temporary place, never the user's.
    const bvlc::test::TempEnvironment environment;
    QApplication app(argc, argv);
    bvlc::setInternetQuery([] { return true; });
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
