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

using test::WhenModalShows;

struct Shown {
    QString caption, label, accept, decline;
    friend bool operator==(const Shown&, const Shown&) = default;
};

template <typename Widget> Widget& Part(const LicenceDialog& dialog, const char* name) {
    Widget* widget = dialog.findChild<Widget*>(QString::fromLatin1(name));
    EXPECT_NE(widget, nullptr) << name;
    return *widget;
}

Shown Read(const LicenceDialog& dialog) {
    return {dialog.windowTitle(), Part<QLabel>(dialog, "languageLabel").text(),
            Part<QPushButton>(dialog, "acceptButton").text(),
            Part<QPushButton>(dialog, "declineButton").text()};
}

QString Document(const LicenceDialog& dialog) {
    return Part<QTextBrowser>(dialog, "agreementText").toPlainText();
}

TEST(LicenseForm, LanguageListSwitchesEveryTextAndTheWholeDocument) {
    LicenceDialog dialog;
    QComboBox& languages = Part<QComboBox>(dialog, "languageBox");
    languages.setCurrentIndex(0);
    EXPECT_EQ(Read(dialog), (Shown{QStringLiteral("Lizenz-Vereinbarung"), QStringLiteral("Sprache"),
                                   QStringLiteral("Akzeptieren"), QStringLiteral("Ablehnen")}));
    const QString germanDocument = Document(dialog);
    EXPECT_TRUE(germanDocument.contains(QStringLiteral("Nutzungsbedingungen")));

    languages.setCurrentIndex(1);
    EXPECT_EQ(Read(dialog), (Shown{QStringLiteral("License agreement"), QStringLiteral("Language"),
                                   QStringLiteral("Accept"), QStringLiteral("Decline")}));
    const QString englishDocument = Document(dialog);
    EXPECT_TRUE(englishDocument.contains(QStringLiteral("Terms of Use")));
    EXPECT_FALSE(englishDocument.contains(QStringLiteral("Nutzungsbedingungen")));

    languages.setCurrentIndex(0);
    EXPECT_EQ(Document(dialog), germanDocument); // reloaded completely, nothing left over
    EXPECT_TRUE(Part<QTextBrowser>(dialog, "agreementText").isReadOnly());
}

// The agreement is long: the dialog can be made larger, and its text takes the room.
TEST(LicenseForm, DialogCanBeEnlargedAndTheTextGrowsWithIt) {
    LicenceDialog dialog;
    dialog.show();
    const QSize designed = dialog.size();
    EXPECT_LT(dialog.minimumSize().width(), dialog.maximumSize().width());
    EXPECT_LT(dialog.minimumSize().height(), dialog.maximumSize().height());
    const QSize textBefore = Part<QTextBrowser>(dialog, "agreementText").size();
    dialog.resize(designed + QSize(300, 200));
    EXPECT_EQ(dialog.size(), designed + QSize(300, 200));
    const QSize textAfter = Part<QTextBrowser>(dialog, "agreementText").size();
    EXPECT_GT(textAfter.width(), textBefore.width());
    EXPECT_GT(textAfter.height(), textBefore.height());
    dialog.resize(100, 100);
    EXPECT_EQ(dialog.size(), designed) << "never smaller than designed";
}

TEST(LicenseForm, AcceptingReturnsTheLanguageChosenInTheDialog) {
    const TInterfaceLanguage language = TInterfaceLanguage::German;
    WhenModalShows<LicenceDialog>([](LicenceDialog* dialog) {
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->chosenLanguage(), TInterfaceLanguage::German); // preselected from the language
        EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Lizenz-Vereinbarung"));
        Part<QComboBox>(*dialog, "languageBox").setCurrentIndex(1);
        Part<QPushButton>(*dialog, "acceptButton").click();
    });
    EXPECT_EQ(LicenceDialog::Ask(language), TInterfaceLanguage::English);
}

TEST(LicenseForm, AnyLanguageButGermanPreselectsEnglish) {
    for (int stored : {9, 8, 0, 1031}) {
        const TInterfaceLanguage language = InterfaceLanguageFromId(stored);
        WhenModalShows<LicenceDialog>([](LicenceDialog* dialog) {
            ASSERT_NE(dialog, nullptr);
            EXPECT_EQ(Part<QComboBox>(*dialog, "languageBox").currentIndex(), 1);
            EXPECT_EQ(Part<QPushButton>(*dialog, "acceptButton").text(), QStringLiteral("Accept"));
            Part<QPushButton>(*dialog, "acceptButton").click();
        });
        EXPECT_EQ(LicenceDialog::Ask(language), TInterfaceLanguage::English) << stored;
    }
}

TEST(LicenseForm, DecliningOrClosingIsNotAcceptance) {
    const std::function<void(LicenceDialog*)> endings[] = {
        [](LicenceDialog* dialog) { Part<QPushButton>(*dialog, "declineButton").click(); },
        [](LicenceDialog* dialog) { dialog->close(); },
    };
    for (const auto& end : endings) {
        const TInterfaceLanguage language = TInterfaceLanguage::German;
        WhenModalShows<LicenceDialog>([&end](LicenceDialog* dialog) {
            ASSERT_NE(dialog, nullptr);
            Part<QComboBox>(*dialog, "languageBox").setCurrentIndex(1);
            end(dialog);
        });
        EXPECT_EQ(LicenceDialog::Ask(language), std::nullopt);
    }
}

} // namespace
} // namespace bvlc
