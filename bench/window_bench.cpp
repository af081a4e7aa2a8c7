// The main window with 100 000 links: pasting them, the grid model's calls and scrolling at
// growing list sizes (each call should cost the same whatever the size), and the memory the
// rows take beyond an empty window. Runs on Qt's offscreen platform.
#include "gui/app/connectivity.h"
#include "gui/app/form2.h"
#include "gui/app/link_grid_view.h"
#include "gui/app/link_table_model.h"
#include "support/temp_environment.h"

#include <QApplication>
#include <QClipboard>
#include <QScrollBar>

#include <benchmark/benchmark.h>

#include <malloc.h>

#include <cstdlib>
#include <fstream>
#include <memory>
#include <random>

namespace {

using bvlc::TForm2;
using bvlc::TLinkTableModel;

// A typical file-hoster link of about 90 characters.
QString TypicalLinks(int count) {
    QString text;
    text.reserve(count * 96);
    for (int i = 0; i < count; ++i)
        text += QStringLiteral("https://rapidgator.net/file/%1c0ffee%2/holiday-pictures-part%3.rar.html\r\n")
                    .arg(i, 8, 16, QLatin1Char('0'))
                    .arg(i * 7919, 10, 16, QLatin1Char('0'))
                    .arg(i % 50);
    return text;
}

std::unique_ptr<TForm2> ShownWindow() {
    auto form = std::make_unique<TForm2>();
    form->show();
    QApplication::processEvents();
    return form;
}

std::unique_ptr<TForm2> WindowWithLinks(int count) {
    auto form = ShownWindow();
    form->AddLinksFromText(TypicalLinks(count));
    QApplication::processEvents();
    return form;
}

// Ctrl+V of 100 000 links into an empty window, until the grid shows them.
void PasteHundredThousandLinks(benchmark::State& state) {
    QApplication::clipboard()->setText(TypicalLinks(100000));
    for (auto _ : state) {
        state.PauseTiming();
        auto form = ShownWindow();
        state.ResumeTiming();
        form->Paste1Click();
        QApplication::processEvents();
        benchmark::DoNotOptimize(form->LinkList.size());
        state.PauseTiming();
        form.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(PasteHundredThousandLinks)->Unit(benchmark::kMillisecond)->Iterations(3);

// Every role the view asks for, for cells spread over the whole list.
void ModelDataCall(benchmark::State& state) {
    auto form = WindowWithLinks(static_cast<int>(state.range(0)));
    TLinkTableModel& model = *form->GridModel;
    std::mt19937 random(7);
    std::uniform_int_distribution<int> rows(0, model.rowCount() - 1);
    const int roles[] = {Qt::DisplayRole, Qt::ToolTipRole, TLinkTableModel::StatusIconRole,
                         TLinkTableModel::HostIconRole, TLinkTableModel::TextLookRole};
    for (auto _ : state) {
        const int row = rows(random);
        for (int column = 0; column < TLinkTableModel::ColumnCount; ++column) {
            const QModelIndex index = model.index(row, column);
            for (int role : roles)
                benchmark::DoNotOptimize(model.data(index, role));
        }
        benchmark::DoNotOptimize(model.GridView1GetCellText(row, TLinkTableModel::NumberColumn));
    }
}
BENCHMARK(ModelDataCall)->Arg(1000)->Arg(10000)->Arg(100000);

// One page down in the grid, painted.
void ScrollGridOnePage(benchmark::State& state) {
    auto form = WindowWithLinks(static_cast<int>(state.range(0)));
    QScrollBar* bar = form->GridView1->verticalScrollBar();
    for (auto _ : state) {
        bar->setValue(bar->value() + bar->pageStep() > bar->maximum() ? 0 : bar->value() + bar->pageStep());
        form->GridView1->viewport()->repaint();
    }
}
BENCHMARK(ScrollGridOnePage)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);

long ResidentKiB() {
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
void MemoryOfHundredThousandLinks(benchmark::State& state) {
    for (auto _ : state) {
        auto form = ShownWindow();
        malloc_trim(0);
        const long before = ResidentKiB();
        form->AddLinksFromText(TypicalLinks(100000));
        QApplication::processEvents();
        malloc_trim(0);
        const long after = ResidentKiB();
        state.counters["extra_MB"] = static_cast<double>(after - before) / 1024.0;
        state.counters["rows"] = static_cast<double>(form->LinkList.size());
    }
}
BENCHMARK(MemoryOfHundredThousandLinks)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char* argv[]) {
    if (std::getenv("QT_QPA_PLATFORM") == nullptr)
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    // Settings, data folder and log go to a temporary place, never the user's.
    const bvlc::test::TempEnvironment environment;
    QApplication app(argc, argv);
    bvlc::SetInternetQuery([] { return true; });
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
