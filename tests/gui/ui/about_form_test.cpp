/*
 * Checks the About dialog against the credits table and against fixed captions and links for each
 * language case. The credits tests walk the table and the dialog's group boxes in step, so they
 * rely on both having the same order. The language test also clicks the maker's label and reads
 * the opened address from UrlCapture.
 */
#include "gui/ui/about_form.h"

#include "gui/support/url_capture.h"
#include "gui/ui/credits.h"
#include "gui/ui/language_tables.h"
#include "gui/ui/web_label.h"

#include <QGroupBox>
#include <QLabel>
#include <QTest>

#include <gtest/gtest.h>

#include <set>

namespace bvlc {
namespace {

TEST(AboutCredits, NameTheLibrariesTheProgramLinks) {
    std::set<std::string_view> names;
    for (const Credit& credit : openSourceCredits())
        names.insert(credit.name);
    // Whole sets are compared, so a library missing from the credits fails just as an extra one
    // does. A newly linked library has to be added here and in the credits.
    const std::set<std::string_view> linked{"Qt",  "libcurl", "zlib",          "OpenSSL", "spdlog",
                                            "fmt", "SQLite",  "nlohmann-json", "libidn2"};
    EXPECT_EQ(names, linked);
}

TEST(AboutCredits, EachGroupLinksItsLicenceAndItsSource) {
    AboutDialog about;
    const QList<QGroupBox*> groups = about.findChildren<QGroupBox*>();
    // The loop below indexes groups by position, so a different count has to stop the test first.
    ASSERT_EQ(static_cast<std::size_t>(groups.size()), openSourceCredits().size());
    std::size_t index = 0;
    for (const Credit& credit : openSourceCredits()) {
        const QGroupBox* group = groups[static_cast<qsizetype>(index++)];
        EXPECT_EQ(group->title().toStdString(), credit.name);
        const QList<WebLabel*> links = group->findChildren<WebLabel*>();
        // The first link is the licence and the second the source; the indexes below depend on
        // that order.
        ASSERT_EQ(links.size(), 2) << credit.name;
        EXPECT_EQ(links[0]->text().toStdString(), credit.licenseName);
        EXPECT_EQ(links[0]->url().toStdString(), credit.licenseUrl);
        EXPECT_EQ(links[1]->url().toStdString(), credit.sourceUrl);
        EXPECT_EQ(links[1]->text().toStdString(), shownSourceAddress(credit));
        // The source is shown without its scheme, while the address behind it keeps https.
        EXPECT_FALSE(links[1]->text().contains(QStringLiteral("://")));
        for (const WebLabel* link : links)
            EXPECT_TRUE(link->url().startsWith(QStringLiteral("https://"))) << link->url().toStdString();
    }
}

TEST(About, CaptionAndMakerLinkFollowTheLanguage) {
    struct Case {
        InterfaceLanguage language;
        QString caption;
        QString link;
    };
    // The last row takes an id that is expected to give the same texts as English.
    const Case cases[] = {
        {InterfaceLanguage::German, QStringLiteral("Über"), QStringLiteral("https://www.brantevo.com/?BLC")},
        {InterfaceLanguage::English, QStringLiteral("About"),
         QStringLiteral("https://www.brantevo.com/eng/index.html?BLC")},
        {interfaceLanguageFromId(8), QStringLiteral("About"),
         QStringLiteral("https://www.brantevo.com/eng/index.html?BLC")},
    };
    for (const Case& c : cases) {
        // A new capture for each case keeps the count of opened addresses at one.
        test::UrlCapture capture;
        AboutDialog about;
        about.applyLanguage(c.language);
        EXPECT_EQ(about.windowTitle(), c.caption);
        EXPECT_EQ(about.makerLink(), c.link);
        auto* makerHost = about.findChild<QWidget*>(QStringLiteral("MakerHostLabel"));
        ASSERT_NE(makerHost, nullptr);
        // The dialog is never shown, so the label gets a known size here and the click at (3, 3)
        // surely lands inside it.
        makerHost->resize(100, 20);
        QTest::mouseClick(makerHost, Qt::LeftButton, {}, QPoint(3, 3));
        ASSERT_EQ(capture.opened.size(), 1);
        EXPECT_EQ(capture.opened.front(), QUrl(c.link));
    }
}

TEST(About, ShowsTheVersionItIsGiven) {
    AboutDialog about;
    about.setVersion(QStringLiteral("1.0.1"));
    EXPECT_EQ(about.findChild<QLabel*>(QStringLiteral("versionLabel"))->text(), QStringLiteral("1.0.1"));
}

} // namespace
} // namespace bvlc
