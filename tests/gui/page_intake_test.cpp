#include "core/settings/proxy_setting.h"
#include "main_window_fixture.h"
#include "support/loopback_server.h"
#include "support/recording_proxy.h"

#include <QCheckBox>
#include <QDialog>
#include <QLineEdit>
#include <QSignalSpy>

namespace bvlc::test {
namespace {

// A forum thread on 127.0.0.1 with a link to MEGA (a host with rules; never asked here) and
// links on hosts without rules; and a page that is not there.
class PageIntakeTest : public MainWindowTest {
protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        m_server.server().Get("/thread", [](const httplib::Request&, httplib::Response& res) {
            res.set_content("<p>Mirror: https://mega.nz/file/AbCdEf12#key</p>"
                            "<a href=\"/attach/readme.txt\">readme</a> http://127.0.0.1:1/x",
                            "text/html");
        });
        // Pixeldrain's list API (BVLC_PIXELDRAIN_URL) for a folder link.
        m_server.server().Get("/api/list/L1", [](const httplib::Request&, httplib::Response& res) {
            res.set_content(R"({"success":true,"files":[{"id":"f1","name":"x.part1.rar","size":2048},)"
                            R"({"id":"f2","name":"x.part2.rar","size":4096}]})",
                            "application/json");
        });
        m_server.start();
        const std::string base = m_server.url("/");
        m_environment.set("BVLC_PIXELDRAIN_URL", base.substr(0, base.size() - 1));
    }
    // Fills in the File menu's dialog and waits (bounded) for the page's end.
    bool addFromPage(const std::string& path, bool everyLink) {
        return addFromAddress(m_server.url(path), everyLink);
    }
    bool addFromAddress(const std::string& address, bool everyLink) {
        action("addFromPageAction").trigger();
        auto* dialog = child<QDialog>("addFromPageDialog");
        if (dialog == nullptr || !dialog->isVisible())
            return false;
        dialog->findChild<QLineEdit*>(QStringLiteral("pageAddress"))
            ->setText(QString::fromStdString(address));
        dialog->findChild<QCheckBox*>(QStringLiteral("pageEveryLink"))->setChecked(everyLink);
        QSignalSpy read(&window(), &MainWindow::pageRead);
        dialog->accept();
        return read.count() > 0 || read.wait(20000);
    }
    QString linkHint(int row) {
        return model().index(row, LinkListModel::LinkColumn).data(Qt::ToolTipRole).toString();
    }

    LoopbackServer m_server;
};

TEST_F(PageIntakeTest, APagesLinksArriveWithThePageAsTheirSource) {
    ASSERT_TRUE(addFromPage("/thread", false));
    EXPECT_EQ(links(), QStringList{QStringLiteral("https://mega.nz/file/AbCdEf12#key")});
    EXPECT_EQ(statusBar().currentMessage(),
              QStringLiteral("From the page: 1 link added, 0 already in the list; 2 links on hosts without "
                             "rules left out"));
    const QString page = QString::fromStdString(m_server.url("/thread"));
    EXPECT_EQ(linkHint(0), QStringLiteral("From the page ") + page);
    EXPECT_EQ(model().rows().at(0).source.page, page.toStdString());

    ASSERT_TRUE(addFromPage("/thread", true));
    EXPECT_EQ(links(), (QStringList{QStringLiteral("https://mega.nz/file/AbCdEf12#key"),
                                    QString::fromStdString(m_server.url("/attach/readme.txt")),
                                    QStringLiteral("http://127.0.0.1:1/x")}));
    EXPECT_EQ(statusBar().currentMessage(),
              QStringLiteral("From the page: 2 links added, 1 already in the list"));
    action("undoAction").trigger();
    EXPECT_EQ(model().rowCount(), 1) << "a page's links are one Undo";
}

TEST_F(PageIntakeTest, APageIsReadThroughTheProxyOfThePreferences) {
    RecordingProxy proxy;
    ASSERT_TRUE(writeProxySetting({ProxyMode::Http, "127.0.0.1", proxy.port(), ""}));
    ASSERT_TRUE(addFromPage("/thread", false));
    EXPECT_EQ(proxy.requestLines(), std::vector<std::string>{"GET " + m_server.url("/thread") + " HTTP/1.1"});
    EXPECT_TRUE(links().isEmpty()) << "the proxy's empty answer has no links";
}

// One pasted link of a host without rules may be a thread: the window says so, and the page
// command starts with that link. A link of a host with rules, or several links, are just rows.
TEST_F(PageIntakeTest, APastedLinkOfAHostWithoutRulesIsOfferedAsAPage) {
    const QString page = QString::fromStdString(m_server.url("/thread"));
    window().addLinksFromText(QStringLiteral("https://mega.nz/file/Zz99#k"));
    EXPECT_EQ(statusBar().currentMessage(), QStringLiteral("1 link added, 0 already in the list"));
    window().addLinksFromText(page + QStringLiteral(" ") + page + QStringLiteral("?2"));
    EXPECT_EQ(statusBar().currentMessage(), QStringLiteral("2 links added, 0 already in the list"));
    window().addLinksFromText(QStringLiteral("see ") + page + QStringLiteral("#top"));
    EXPECT_EQ(
        statusBar().currentMessage(),
        QStringLiteral("1 link added, 0 already in the list; a page? File \u2192 Add links from a page\u2026 "
                       "reads its links"));
    action("addFromPageAction").trigger();
    auto* dialog = child<QDialog>("addFromPageDialog");
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->findChild<QLineEdit*>(QStringLiteral("pageAddress"))->text(),
              page + QStringLiteral("#top"));
    QSignalSpy read(&window(), &MainWindow::pageRead);
    dialog->accept();
    ASSERT_TRUE(read.wait(20000));
    EXPECT_TRUE(links().contains(QStringLiteral("https://mega.nz/file/AbCdEf12#key")));
}

// A folder link in the page command gives the folder's files with their names and sizes.
TEST_F(PageIntakeTest, AFolderLinkGivesItsFiles) {
    ASSERT_TRUE(addFromAddress("https://pixeldrain.com/l/L1", false));
    EXPECT_EQ(links(), (QStringList{QString::fromStdString(m_server.url("/u/f1")),
                                    QString::fromStdString(m_server.url("/u/f2"))}));
    EXPECT_EQ(statusBar().currentMessage(),
              QStringLiteral("From the folder: 2 links added, 0 already in the list"));
    EXPECT_EQ(model().rows().at(1).fileName, "x.part2.rar");
    EXPECT_EQ(model().rows().at(1).fileSize, 4096);
    EXPECT_EQ(model().rows().at(1).source.page, "https://pixeldrain.com/l/L1");
    EXPECT_EQ(model().packages().packages.size(), 1U) << "the listed names make a package";
    ASSERT_TRUE(addFromAddress("https://pixeldrain.com/l/gone", false));
    EXPECT_EQ(statusBar().currentMessage(), QStringLiteral("Folder not listed: HTTP 404"));
}

TEST_F(PageIntakeTest, APageThatCannotBeReadSaysWhyAndAddsNothing) {
    ASSERT_TRUE(addFromPage("/missing", true));
    EXPECT_EQ(model().rowCount(), 0);
    EXPECT_EQ(statusBar().currentMessage(), QStringLiteral("Page not read: HTTP 404"));
    EXPECT_TRUE(action("addFromPageAction").isEnabled());
}

} // namespace
} // namespace bvlc::test
