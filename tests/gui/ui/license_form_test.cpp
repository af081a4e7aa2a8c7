/*
 * Drives the licence dialog through its named child widgets and checks its captions, its agreement
 * text, its resizing and the answer that LicenceDialog::ask returns. Tests that only look at texts
 * or sizes build the dialog directly. Those that need an answer arm whenModalShows first, because
 * ask does not return until the dialog ends, and only that armed action ends it. In the language
 * box, index 0 is German and index 1 is English.
 */
#include "gui/ui/license_form.h"

#include "gui/ui/modal_helper.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTextBrowser>

#include <gtest/gtest.h>

#include <functional>

namespace bvlc {
namespace {

using test::whenModalShows;

// The four captions as one value, so that one comparison covers them and a failure cannot hide
// behind an earlier one. read and the expected values fill it by position, so a new or moved field
// has to be changed in all of them.
struct Shown {
    QString caption, label, accept, decline;
    friend bool operator==(const Shown&, const Shown&) = default;
};

// Finds a child by object name and widget type together; a child with the right name but another
// type counts as missing, and the failure message gives the name.
template <typename Widget> Widget& part(const LicenceDialog& dialog, const char* name) {
    Widget* widget = dialog.findChild<Widget*>(QString::fromLatin1(name));
    EXPECT_NE(widget, nullptr) << name;
    return *widget;
}

Shown read(const LicenceDialog& dialog) {
    return {dialog.windowTitle(), part<QLabel>(dialog, "languageLabel").text(),
            part<QPushButton>(dialog, "acceptButton").text(),
            part<QPushButton>(dialog, "declineButton").text()};
}

// Plain text leaves out the markup, so the checks depend on the wording alone.
QString document(const LicenceDialog& dialog) {
    return part<QTextBrowser>(dialog, "agreementText").toPlainText();
}

TEST(LicenseForm, LanguageListSwitchesEveryTextAndTheWholeDocument) {
    LicenceDialog dialog;
    QComboBox& languages = part<QComboBox>(dialog, "languageBox");
    // Set explicitly, so that the test does not rest on the language a fresh dialog starts with.
    languages.setCurrentIndex(0);
    EXPECT_EQ(read(dialog), (Shown{QStringLiteral("Lizenz-Vereinbarung"), QStringLiteral("Sprache"),
                                   QStringLiteral("Akzeptieren"), QStringLiteral("Ablehnen")}));
    const QString germanDocument = document(dialog);
    EXPECT_TRUE(germanDocument.contains(QStringLiteral("Nutzungsbedingungen")));

    languages.setCurrentIndex(1);
    EXPECT_EQ(read(dialog), (Shown{QStringLiteral("License agreement"), QStringLiteral("Language"),
                                   QStringLiteral("Accept"), QStringLiteral("Decline")}));
    const QString englishDocument = document(dialog);
    EXPECT_TRUE(englishDocument.contains(QStringLiteral("Terms of Use")));
    // The German heading has to be gone, which tells a replaced document from one that was
    // appended to.
    EXPECT_FALSE(englishDocument.contains(QStringLiteral("Nutzungsbedingungen")));

    languages.setCurrentIndex(0);
    EXPECT_EQ(document(dialog), germanDocument); // reloaded completely, nothing left over
    EXPECT_TRUE(part<QTextBrowser>(dialog, "agreementText").isReadOnly());
}

// The agreement is long: the dialog can be made larger, and its text takes the room.
TEST(LicenseForm, DialogCanBeEnlargedAndTheTextGrowsWithIt) {
    LicenceDialog dialog;
    dialog.show();
    const QSize designed = dialog.size();
    EXPECT_LT(dialog.minimumSize().width(), dialog.maximumSize().width());
    EXPECT_LT(dialog.minimumSize().height(), dialog.maximumSize().height());
    const QSize textBefore = part<QTextBrowser>(dialog, "agreementText").size();
    dialog.resize(designed + QSize(300, 200));
    EXPECT_EQ(dialog.size(), designed + QSize(300, 200));
    const QSize textAfter = part<QTextBrowser>(dialog, "agreementText").size();
    EXPECT_GT(textAfter.width(), textBefore.width());
    EXPECT_GT(textAfter.height(), textBefore.height());
    // 100 x 100 lies below the minimum size, so Qt raises the request to that minimum; the result
    // shows that the minimum equals the size the dialog first had.
    dialog.resize(100, 100);
    EXPECT_EQ(dialog.size(), designed) << "never smaller than designed";
}

TEST(LicenseForm, AcceptingReturnsTheLanguageChosenInTheDialog) {
    const InterfaceLanguage language = InterfaceLanguage::German;
    whenModalShows<LicenceDialog>([](LicenceDialog* dialog) {
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->chosenLanguage(), InterfaceLanguage::German); // preselected from the language
        EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Lizenz-Vereinbarung"));
        // The box moves away from the language handed to ask, so the English result can only come
        // from the choice made in the dialog.
        part<QComboBox>(*dialog, "languageBox").setCurrentIndex(1);
        part<QPushButton>(*dialog, "acceptButton").click();
    });
    EXPECT_EQ(LicenceDialog::ask(language), InterfaceLanguage::English);
}

TEST(LicenseForm, AnyLanguageButGermanPreselectsEnglish) {
    // None of these ids is 7, the id the preferences store for German, so each has to end at index
    // 1, even those that stand for no offered language.
    for (int stored : {9, 8, 0, 1031}) {
        const InterfaceLanguage language = interfaceLanguageFromId(stored);
        // The helper serves one dialog and then deletes its timer, so it is armed again for each
        // round.
        whenModalShows<LicenceDialog>([](LicenceDialog* dialog) {
            ASSERT_NE(dialog, nullptr);
            EXPECT_EQ(part<QComboBox>(*dialog, "languageBox").currentIndex(), 1);
            EXPECT_EQ(part<QPushButton>(*dialog, "acceptButton").text(), QStringLiteral("Accept"));
            part<QPushButton>(*dialog, "acceptButton").click();
        });
        EXPECT_EQ(LicenceDialog::ask(language), InterfaceLanguage::English) << stored;
    }
}

TEST(LicenseForm, DecliningOrClosingIsNotAcceptance) {
    const std::function<void(LicenceDialog*)> endings[] = {
        [](LicenceDialog* dialog) { part<QPushButton>(*dialog, "declineButton").click(); },
        [](LicenceDialog* dialog) { dialog->close(); },
    };
    for (const auto& end : endings) {
        const InterfaceLanguage language = InterfaceLanguage::German;
        whenModalShows<LicenceDialog>([&end](LicenceDialog* dialog) {
            ASSERT_NE(dialog, nullptr);
            // Choosing English first shows that a changed selection is dropped as well, not just
            // an untouched one.
            part<QComboBox>(*dialog, "languageBox").setCurrentIndex(1);
            end(dialog);
        });
        EXPECT_EQ(LicenceDialog::ask(language), std::nullopt);
    }
}

} // namespace
} // namespace bvlc
