#include "gui/app/window/hoster_rules_loader.h"

#include "core/check/hosters/hoster_rule_loading.h"

#include <QApplication>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <future>

namespace bvlc {
namespace {

// The reading runs beside the event loop: the window's thread goes on while it is held back, and
// the rules it read come into force only when it is done.
TEST(HosterRulesLoaderTest, ReadingRunsBesideTheEventLoopAndItsRulesComeIntoForceWhenDone) {
    useBuiltInHosterRules();
    const auto before = currentHosterRules();
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    auto rules = std::make_shared<HosterRuleSet>();
    HosterRulesLoader loader(
        [released, rules] {
            released.wait();
            setCurrentHosterRules(rules);
            return HosterRuleSetUp{{"user.json: line 1, column 1: syntax error"}, std::nullopt, std::nullopt};
        },
        nullptr);
    QSignalSpy loaded(&loader, &HosterRulesLoader::loaded);
    for (int i = 0; i < 5; ++i)
        QApplication::processEvents();
    EXPECT_FALSE(loader.isDone());
    EXPECT_EQ(currentHosterRules(), before);
    release.set_value();
    ASSERT_TRUE(loaded.wait());
    EXPECT_TRUE(loader.isDone());
    EXPECT_EQ(currentHosterRules(), rules);
    EXPECT_EQ(loaded.at(0).at(0).value<HosterRuleSetUp>().skipped,
              std::vector<std::string>{"user.json: line 1, column 1: syntax error"});
    useBuiltInHosterRules();
}

} // namespace
} // namespace bvlc
