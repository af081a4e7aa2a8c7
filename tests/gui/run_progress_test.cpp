// The progress "k / n" counts the rows the run checks: final rows it passes over are no part of
// either number.
#include "gui/app/list/link_status_bar.h"
#include "gui/main_window_fixture.h"
#include "gui/support/gated_probes.h"

#include <QLabel>
#include <QTest>

namespace bvlc::test {
namespace {

using RunProgressTest = MainWindowTest;

TEST_F(RunProgressTest, FinalRowsPassedOverAreNotCounted) {
    addNumberedLinks(4);
    setResult(0, 404); // final: passed over
    setResult(2, 404);
    GatedProbes probes;
    startHeldRun(probes);
    QLabel& progress = *statusBar().progressText();
    EXPECT_TRUE(QTest::qWaitFor([&] { return progress.text() == QStringLiteral("0 / 2"); }, 5000))
        << progress.text().toStdString();
    finishHeldRun(probes);
    EXPECT_FALSE(window().isCheckRunning());
}

} // namespace
} // namespace bvlc::test
