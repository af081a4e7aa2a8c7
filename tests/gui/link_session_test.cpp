#include "gui/app/list/check_controller.h"
#include "gui/app/list/link_list_model.h"
#include "gui/app/list/link_session.h"
#include "gui/app/list/results_keeper.h"
#include "gui/support/gated_probes.h"
#include "support/temp_environment.h"

#include <gtest/gtest.h>

#include <QCoreApplication>

#include <memory>

namespace bvlc {
namespace {

// A session works without a window: a run over its list can be cut off, and the session can go
// while probes are still out (the controller and the keeper go before the list they work on).
TEST(LinkSessionTest, ASessionEndsItsChecksBeforeItsList) {
    const test::TempEnvironment environment;
    for (const bool endFirst : {false, true}) {
        SCOPED_TRACE(endFirst ? "checks ended first" : "session deleted during the run");
        test::GatedProbes probes;
        auto session = std::make_unique<LinkSession>();
        session->links().addLinksFromText("http://127.0.0.1:9/a\nhttp://127.0.0.1:9/b\n");
        session->checker().setProbeServices([&probes] { return probes.services(); });
        CheckOptions options;
        options.jobs = 2;
        ASSERT_TRUE(session->checker().start(options));
        QCoreApplication::processEvents();
        ASSERT_TRUE(session->checker().isRunning());
        if (endFirst) {
            session->endChecking();
            EXPECT_EQ(session->links().rowCount(), 2) << "the list stays for the keeper";
            EXPECT_EQ(session->findChild<CheckController*>(), nullptr);
        }
        session.reset();
    }
}

} // namespace
} // namespace bvlc
