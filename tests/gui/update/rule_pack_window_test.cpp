// The running program fetches a rule pack with its daily update check from a loopback server.

#include "core/check/hosters/hoster_rule_set.h"
#include "core/settings/data_block_store.h"
#include "core/settings/tdatetime.h"
#include "core/update/rule_pack.h"
#include "core/update/update_url.h"
#include "gui/app/list/link_status_bar.h"
#include "gui/app/window/hoster_rule_setup.h"
#include "gui/app/window/main_window.h"
#include "gui/app/window/start_up.h"
#include "gui/support/accepted_licence.h"
#include "gui/ui/rule_pack_texts.h"
#include "gui/update/update_test_files.h"
#include "gui/update/wait_until.h"
#include "support/network_isolation.h"
#include "support/served_file.h"

#include <gtest/gtest.h>

#include <atomic>

namespace bvlc {
namespace {

// The rules have one hoster, and its host pack.example serves as the probe: the tests look it up
// in the rules in use to learn whether the pack took effect.
const char* const PackRules = R"({"format": 1, "hosters": [{"name": "Pack Files", "hosts": ["pack.example"],
    "rules": [{"when": {"status": 404}, "then": "dead", "reason": "deleted"}]}]})";

// Each test runs on a fixture of its own, so no key, request count or kept pack passes from one
// test to the next. The window is a local of the test and is therefore destroyed before the server
// and the environment it works with.
class RulePackWindowTest : public ::testing::Test {
protected:
    // Serves an update-info file that announces nothing and the given pack, and starts the window.
    std::unique_ptr<MainWindow> start(const std::string& pack) {
        // Version 1 without flags or pictures gives the daily check a valid answer with no program
        // update in it, so what the window does next comes from the pack alone.
        const ByteVector info =
            test::updateFile(1, 0, {}, {}, "https://example.com/de\r\nhttps://example.com/en");
        test::serveFile(m_server, "/LCupdates.cdb", info, m_infoRequests);
        test::serveFile(m_server, "/LCrules.pack", {pack.begin(), pack.end()}, m_packRequests);
        m_server.start();
        // Only the address of the update-info file is set. The pack is served beside it, in the
        // same folder, and no variable names it. Both variables and the data block must be in
        // place before startMainWindow, since the check belongs to the window's start.
        m_env.set("BVLC_UPDATE_URL", m_server.url("/LCupdates.cdb"));
        // The public half of this test's own pair takes the place of the program's key, so a pack
        // signed with m_maker.privateKey is accepted and one signed with another key is not.
        m_env.set("BVLC_RULE_PACK_KEY", hexText(m_maker.publicKey));
        DataBlock block;
        block.licenceAccepted = true;
        // EXPECT rather than ASSERT, because a fatal assertion returns without a value and this
        // method has to return the window.
        EXPECT_TRUE(writeDataBlock(block));
        return startMainWindow(test::licenceNeverAsked());
    }
    // Where the program keeps an accepted pack. It lies under the data home of the test
    // environment, and the tests ask only whether the file exists.
    std::filesystem::path keptPack() const {
        return m_env.dataHome() / "Brantevo" / "BvLC" / RulePackFileName;
    }

    test::NetworkTestEnvironment m_env;
    test::LoopbackServer m_server;
    // An atomic cannot be copied, so the server counts in these very objects, and the test may
    // read them while the server is still running.
    std::atomic<int> m_infoRequests = 0;
    std::atomic<int> m_packRequests = 0;
    Ed25519KeyPair m_maker = *makeEd25519KeyPair();
};

TEST_F(RulePackWindowTest, ASignedPackIsTakenKeptAndUsedAndTheAboutBoxNamesIt) {
    // Version and date written here come back in every text below: 6 and 2027-01-03 become "rule
    // pack 6 of 2027-01-03".
    const std::unique_ptr<MainWindow> window =
        start(*makeRulePack(6, "2027-01-03", PackRules, m_maker.privateKey));
    ASSERT_NE(window, nullptr);
    // Right after the start there is no pack yet: it arrives while waitUntil lets the event loop
    // run.
    EXPECT_FALSE(window->rulePack());
    ASSERT_TRUE(test::waitUntil([&] { return window->rulePack().has_value(); }));
    EXPECT_EQ(window->rulePack()->version, 6u);
    // One start asks for the pack once; a second request would mean that the fetch is repeated
    // after the pack was taken.
    EXPECT_EQ(m_packRequests.load(), 1);
    EXPECT_TRUE(std::filesystem::exists(keptPack()));
    // A pack that was merely stored would pass the checks above. Finding its host here shows that
    // its rules are the ones in use.
    const Hoster* hoster = currentHosterRules()->findForHost("pack.example");
    ASSERT_NE(hoster, nullptr);
    EXPECT_EQ(hoster->source, "rule pack 6 of 2027-01-03");
    EXPECT_EQ(hosterRulesInUse(window->rulePack(), false), "Hoster rules: rule pack 6 of 2027-01-03");
    EXPECT_EQ(hosterRulesInUse(window->rulePack(), true), "Hoster-Regeln: Regelpaket 6 vom 2027-01-03");
    // Without a pack the text falls back to the built-in rules; the second argument chooses German
    // when true.
    EXPECT_EQ(hosterRulesInUse(std::nullopt, false), "Hoster rules: built in");
}

TEST_F(RulePackWindowTest, AWronglySignedPackIsRefusedOnceInTheStatusBarAndTheBuiltInRulesStay) {
    const Ed25519KeyPair stranger = *makeEd25519KeyPair();
    // This pack differs from the accepted one in nothing but the signing key, so the signature
    // alone can be the reason for the refusal.
    const std::unique_ptr<MainWindow> window =
        start(*makeRulePack(6, "2027-01-03", PackRules, stranger.privateKey));
    ASSERT_NE(window, nullptr);
    auto* statusBar = window->findChild<LinkStatusBar*>(QStringLiteral("statusBar"));
    ASSERT_NE(statusBar, nullptr);
    const QString refusal = QStringLiteral(
        "Rule pack refused: not signed with the program's key; the built-in rules stay in use");
    // The message marks the moment the refusal is done. The checks below would also hold before
    // the pack had arrived, so they mean something only after this wait.
    ASSERT_TRUE(test::waitUntil([&] { return statusBar->currentMessage() == refusal; }));
    EXPECT_FALSE(window->rulePack());
    EXPECT_FALSE(std::filesystem::exists(keptPack()));
    EXPECT_EQ(currentHosterRules()->findForHost("pack.example"), nullptr);
}

} // namespace
} // namespace bvlc

namespace bvlc {
namespace {

TEST_F(RulePackWindowTest, TheRefusalIsToldInTheWindowsLanguage) {
    // Set before start(), so that the window is built with this language and the refusal is
    // already worded in German when it comes.
    m_env.set("LANGUAGE", "de_DE");
    const std::unique_ptr<MainWindow> window =
        start(*makeRulePack(6, "2027-01-03", PackRules, makeEd25519KeyPair()->privateKey));
    ASSERT_NE(window, nullptr);
    auto* statusBar = window->findChild<LinkStatusBar*>(QStringLiteral("statusBar"));
    ASSERT_NE(statusBar, nullptr);
    const QString refusal = QStringLiteral("Regelpaket abgelehnt: nicht mit dem Schlüssel des Programms "
                                           "signiert; die eingebauten Regeln bleiben in Gebrauch");
    // On a timeout the message last shown is printed, which tells a wrong wording from a refusal
    // that never came.
    ASSERT_TRUE(test::waitUntil([&] { return statusBar->currentMessage() == refusal; }))
        << statusBar->currentMessage().toStdString();
}

// Every refusal has German words of its own: only a rule file's error, which names a place in the
// file, stays as the log has it.
TEST(RulePackRefusalTextTest, EachFaultInBothLanguages) {
    struct Case {
        RulePackRefusalNotice notice;
        const char* german;
    };
    // An offered pack refused while no other is in use: the text opens with "Regelpaket abgelehnt"
    // and ends with the built-in rules.
    const auto refused = [](RulePackFault fault, std::string detail = {}) {
        RulePackRefusalNotice notice;
        notice.refusal.fault = fault;
        notice.refusal.detail = std::move(detail);
        return notice;
    };
    // With keptPack set the text opens with "Gespeichertes Regelpaket abgelehnt", as the fault
    // lies in the pack on disk and not in a download.
    const auto kept = [&](RulePackFault fault) {
        RulePackRefusalNotice notice = refused(fault);
        notice.keptPack = true;
        return notice;
    };
    // The staying version and date change the end of the text to "das Regelpaket 3 vom
    // 2027-01-03". The offered and kept versions show only for Older, as "Version 2 ist älter als
    // Version 3"; for NotJson they leave no trace.
    const auto packStays = [&](RulePackFault fault) {
        RulePackRefusalNotice notice = refused(fault);
        notice.stayingVersion = 3;
        notice.stayingDate = "2027-01-03";
        notice.refusal.offeredVersion = 2;
        notice.refusal.keptVersion = 3;
        return notice;
    };
    const Case cases[] = {
        {refused(RulePackFault::TooBig),
         "Regelpaket abgelehnt: größer als 4 MiB; die eingebauten Regeln bleiben in Gebrauch"},
        {kept(RulePackFault::NotAPack),
         "Gespeichertes Regelpaket abgelehnt: beschädigt: kein Regelpaket; die eingebauten Regeln bleiben in "
         "Gebrauch"},
        {packStays(RulePackFault::NotJson),
         "Regelpaket abgelehnt: beschädigt: sein Inhalt ist kein JSON; das Regelpaket 3 vom 2027-01-03 "
         "bleibt "
         "in Gebrauch"},
        {refused(RulePackFault::NoVersion),
         "Regelpaket abgelehnt: beschädigt: keine Version (eine ganze Zahl ab 1); "
         "die eingebauten Regeln bleiben in Gebrauch"},
        {refused(RulePackFault::NoDate),
         "Regelpaket abgelehnt: beschädigt: kein Datum (geschrieben 2027-01-03); die "
         "eingebauten Regeln bleiben in Gebrauch"},
        {refused(RulePackFault::NoRules),
         "Regelpaket abgelehnt: beschädigt: keine Regeln; die eingebauten Regeln bleiben in Gebrauch"},
        {refused(RulePackFault::RulesDoNotLoad, "rule pack 3 of 2027-01-03: /hosters: must be a list"),
         "Regelpaket abgelehnt: beschädigt: rule pack 3 of 2027-01-03: /hosters: must be a list; die "
         "eingebauten Regeln bleiben in Gebrauch"},
        {refused(RulePackFault::NotSigned),
         "Regelpaket abgelehnt: nicht signiert; die eingebauten Regeln bleiben in Gebrauch"},
        {refused(RulePackFault::SignatureDamaged),
         "Regelpaket abgelehnt: nicht signiert: seine Signaturzeile ist "
         "beschädigt; die eingebauten Regeln bleiben in Gebrauch"},
        {kept(RulePackFault::WrongKey), "Gespeichertes Regelpaket abgelehnt: nicht mit dem Schlüssel des "
                                        "Programms signiert; die eingebauten Regeln bleiben in Gebrauch"},
        {packStays(RulePackFault::Older),
         "Regelpaket abgelehnt: Version 2 ist älter als Version 3; das Regelpaket 3 vom 2027-01-03 bleibt in "
         "Gebrauch"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(rulePackRefusalMessage(c.notice));
        EXPECT_EQ(rulePackRefusalText(c.notice, InterfaceLanguage::German).toStdString(), c.german);
        // English has no column in the table: the text for the window must equal
        // rulePackRefusalMessage word for word, so a change to one has to be made in the other.
        EXPECT_EQ(rulePackRefusalText(c.notice, InterfaceLanguage::English).toStdString(),
                  rulePackRefusalMessage(c.notice));
    }
}

} // namespace
} // namespace bvlc
