// Help → Manual: the built-in page, in both languages, with the sections of the README's part on
// the desktop program, so that the page cannot fall behind the README unnoticed.
#include "gui/app/window/manual_page.h"
#include "gui/main_window_fixture.h"
#include "gui/support/url_capture.h"
#include "gui/ui/help_texts.h"
#include "gui/ui/modal_helper.h"

#include <QDialog>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QRegularExpression>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextDocument>
#include <QtTest/QTest>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace bvlc::test {
namespace {

struct Section {
    QString id;
    QString title;
    bool operator==(const Section&) const = default;
};

std::string wholeFile(const char* path) {
    std::ifstream file(path);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

QString manualText(InterfaceLanguage language) {
    QFile page(manualPagePath(language));
    EXPECT_TRUE(page.open(QIODevice::ReadOnly)) << page.fileName().toStdString();
    return QString::fromUtf8(page.readAll());
}

// The README's labels of its part on the desktop program ("- **Adding links:** …").
std::vector<QString> readmeLabels() {
    const QString readme = QString::fromStdString(wholeFile(BVLC_README));
    const qsizetype begin = readme.indexOf(QStringLiteral("\n## Using the desktop program"));
    const qsizetype end = readme.indexOf(QStringLiteral("\n## "), begin + 1);
    std::vector<QString> labels;
    const QRegularExpression label(QStringLiteral(R"(^- \*\*([^*]+):\*\*)"),
                                   QRegularExpression::MultilineOption);
    for (const auto& match : label.globalMatch(readme.mid(begin, end - begin)))
        labels.push_back(match.captured(1));
    return labels;
}

std::vector<Section> sectionsOf(InterfaceLanguage language) {
    const QString html = manualText(language);
    std::vector<Section> sections;
    const QRegularExpression heading(QStringLiteral(R"re(<h2 id="([^"]+)">([^<]+)</h2>)re"));
    for (const auto& match : heading.globalMatch(html))
        sections.push_back({match.captured(1), match.captured(2)});
    return sections;
}

std::vector<QString> titlesOf(const std::vector<Section>& sections) {
    std::vector<QString> titles;
    for (const Section& section : sections)
        titles.push_back(section.title);
    return titles;
}

std::vector<QString> idsOf(const std::vector<Section>& sections) {
    std::vector<QString> ids;
    for (const Section& section : sections)
        ids.push_back(section.id);
    return ids;
}

std::vector<QString> shownHeadings(const QTextDocument& document) {
    std::vector<QString> headings;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next())
        if (block.blockFormat().headingLevel() == 2)
            headings.push_back(block.text());
    return headings;
}

TEST(ManualPage, HasTheReadmesSectionsInBothLanguages) {
    const std::vector<QString> labels = readmeLabels();
    ASSERT_GE(labels.size(), 10u) << "the README's part on the desktop program";
    const std::vector<Section> english = sectionsOf(InterfaceLanguage::English);
    EXPECT_EQ(titlesOf(english), labels)
        << "a README section without its place on the page, or the other way";
    const std::vector<Section> german = sectionsOf(InterfaceLanguage::German);
    EXPECT_EQ(idsOf(german), idsOf(english)) << "the German page has the same sections";
    for (std::size_t i = 0; i < std::min(german.size(), english.size()); ++i)
        EXPECT_NE(german[i].title, english[i].title) << "translated: " << german[i].title.toStdString();
}

class ManualWindowTest : public MainWindowTest {};

TEST_F(ManualWindowTest, HelpOpensThePageInTheWindowsLanguage) {
    QAction& manual = action("manualAction");
    EXPECT_TRUE(menu("helpMenu").actions().contains(&manual));
    EXPECT_EQ(manual.shortcut(), QKeySequence(QKeySequence::HelpContents));
    for (InterfaceLanguage language : {InterfaceLanguage::English, InterfaceLanguage::German}) {
        SCOPED_TRACE(isGerman(language) ? "German" : "English");
        window().setInterfaceLanguage(language);
        const HelpTexts& texts = helpTextsFor(language);
        EXPECT_EQ(manual.text(), texts.manual.toString());
        QString title;
        std::vector<QString> shown;
        whenModalShows<QDialog>([&](QDialog* dialog) {
            ASSERT_NE(dialog, nullptr);
            EXPECT_EQ(dialog->objectName(), QStringLiteral("manualDialog"));
            title = dialog->windowTitle();
            if (const auto* page = dialog->findChild<QTextBrowser*>(QStringLiteral("manualPage")))
                shown = shownHeadings(*page->document());
            dialog->reject();
        });
        manual.trigger();
        EXPECT_EQ(title, texts.manualCaption.toString());
        EXPECT_EQ(shown, titlesOf(sectionsOf(language)));
    }
}

// An HTML manual installed in the data folders wins over the built-in page; a language without
// one keeps the built-in page.
TEST_F(ManualWindowTest, AnInstalledManualIsPreferred) {
    const QDir folder(qEnvironmentVariable("XDG_DATA_HOME") + QStringLiteral("/doc/" BVLC_PACKAGE_NAME));
    ASSERT_TRUE(folder.mkpath(QStringLiteral(".")));
    const QString installed = folder.filePath(QStringLiteral("manual.en.html"));
    {
        QFile page(installed);
        ASSERT_TRUE(page.open(QIODevice::WriteOnly));
        page.write(R"(<html><body><h2 id="installed">The installed manual</h2></body></html>)");
    }
    for (InterfaceLanguage language : {InterfaceLanguage::English, InterfaceLanguage::German}) {
        SCOPED_TRACE(isGerman(language) ? "German" : "English");
        window().setInterfaceLanguage(language);
        std::vector<QString> shown;
        whenModalShows<QDialog>([&](QDialog* dialog) {
            ASSERT_NE(dialog, nullptr);
            if (const auto* page = dialog->findChild<QTextBrowser*>(QStringLiteral("manualPage")))
                shown = shownHeadings(*page->document());
            dialog->reject();
        });
        action("manualAction").trigger();
        if (isGerman(language))
            EXPECT_EQ(shown, titlesOf(sectionsOf(language)));
        else
            EXPECT_EQ(shown, std::vector<QString>{QStringLiteral("The installed manual")});
    }
    EXPECT_TRUE(QFile::remove(installed));
}

// An installed page may come from anyone who can write the data folders: a click on its links
// opens web pages only, never another program of the desktop.
TEST_F(ManualWindowTest, AnInstalledPagesLinksOpenOnlyWebPages) {
    const QDir folder(qEnvironmentVariable("XDG_DATA_HOME") + QStringLiteral("/doc/" BVLC_PACKAGE_NAME));
    ASSERT_TRUE(folder.mkpath(QStringLiteral(".")));
    const QString installed = folder.filePath(QStringLiteral("manual.en.html"));
    {
        QFile page(installed);
        ASSERT_TRUE(page.open(QIODevice::WriteOnly));
        page.write(R"(<html><body><h2>Links</h2><p><a href="ssh://someone@127.0.0.1/">a shell link</a></p>)"
                   R"(<p><a href="https://127.0.0.1/help">a web link</a></p></body></html>)");
    }
    window().setInterfaceLanguage(InterfaceLanguage::English);
    UrlCapture catcher;
    whenModalShows<QDialog>([&](QDialog* dialog) {
        ASSERT_NE(dialog, nullptr);
        auto* page = dialog->findChild<QTextBrowser*>(QStringLiteral("manualPage"));
        ASSERT_NE(page, nullptr);
        for (const QString& words : {QStringLiteral("a shell link"), QStringLiteral("a web link")}) {
            const QTextCursor found = page->document()->find(words);
            ASSERT_FALSE(found.isNull()) << words.toStdString();
            QTextCursor inside(page->document());
            inside.setPosition(found.selectionStart() + 2);
            QTest::mouseClick(page->viewport(), Qt::LeftButton, {}, page->cursorRect(inside).center());
        }
        dialog->reject();
    });
    action("manualAction").trigger();
    EXPECT_EQ(catcher.opened, QVector<QUrl>{QUrl(QStringLiteral("https://127.0.0.1/help"))});
    EXPECT_TRUE(QFile::remove(installed));
}

// The button people are told to press is called as the window calls it, in the README, the
// manual page, the software centre's description and the built-in manual of each language.
TEST_F(ManualWindowTest, TheDocsNameTheCheckButtonAsTheWindowDoes) {
    const auto caption = [this] { return action("checkAction").text().remove(QLatin1Char('&')); };
    window().setInterfaceLanguage(InterfaceLanguage::English);
    const QString english = caption();
    EXPECT_TRUE(
        QString::fromStdString(wholeFile(BVLC_README)).contains(QStringLiteral("**%1**").arg(english)))
        << english.toStdString();
    EXPECT_TRUE(QString::fromStdString(wholeFile(BVLC_DESKTOP_MANUAL))
                    .contains(QStringLiteral("\"%1\"").arg(english)));
    EXPECT_TRUE(manualText(InterfaceLanguage::English).contains(english));
    EXPECT_TRUE(
        QString::fromStdString(wholeFile(BVLC_METAINFO)).contains(QStringLiteral("press %1,").arg(english)));
    window().setInterfaceLanguage(InterfaceLanguage::German);
    EXPECT_TRUE(manualText(InterfaceLanguage::German).contains(caption())) << caption().toStdString();
}

} // namespace
} // namespace bvlc::test
