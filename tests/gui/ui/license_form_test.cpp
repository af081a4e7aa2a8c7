#include "gui/ui/license_form.h"

#include "gui/ui/language_tables.h"
#include "gui/ui/modal_helper.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTextBrowser>

#include <gtest/gtest.h>

namespace bvlc {
namespace {

using test::WhenModalShows;

struct Shown {
    QString caption, label, accept, decline, document;
};

Shown Read(const TLicenseForm& form) {
    return {form.windowTitle(), form.Label1->text(), form.Button1->text(), form.Button2->text(),
            form.RichEdit1->toPlainText()};
}

TEST(LicenseForm, LanguageListSwitchesEveryTextAndTheWholeDocument) {
    TLicenseForm form;
    form.ComboBox1->setCurrentIndex(0);
    const Shown german = Read(form);
    EXPECT_EQ(german.caption, QStringLiteral("Lizenz-Vereinbarung"));
    EXPECT_EQ(german.label, QStringLiteral("Sprache"));
    EXPECT_EQ(german.accept, QStringLiteral("Akzeptieren"));
    EXPECT_EQ(german.decline, QStringLiteral("Ablehnen"));
    EXPECT_TRUE(german.document.contains(QStringLiteral("Nutzungsbedingungen")));

    form.ComboBox1->setCurrentIndex(1);
    const Shown english = Read(form);
    EXPECT_EQ(english.caption, QStringLiteral("License agreement"));
    EXPECT_EQ(english.label, QStringLiteral("Language"));
    EXPECT_EQ(english.accept, QStringLiteral("Accept"));
    EXPECT_EQ(english.decline, QStringLiteral("Cancel"));
    EXPECT_TRUE(english.document.contains(QStringLiteral("Terms of Use")));
    EXPECT_FALSE(english.document.contains(QStringLiteral("Nutzungsbedingungen")));

    form.ComboBox1->setCurrentIndex(0);
    EXPECT_EQ(form.RichEdit1->toPlainText(), german.document); // reloaded completely, nothing left over
    EXPECT_TRUE(form.RichEdit1->isReadOnly());
}

TEST(LicenseForm, AcceptingReturnsTheLanguageChosenInTheDialog) {
    int language = LanguageGerman;
    WhenModalShows<TLicenseForm>([](TLicenseForm* form) {
        ASSERT_NE(form, nullptr);
        EXPECT_EQ(form->ComboBox1->currentIndex(), 0); // preselected from the language
        EXPECT_EQ(form->windowTitle(), QStringLiteral("Lizenz-Vereinbarung"));
        form->ComboBox1->setCurrentIndex(1);
        form->Button1->click();
    });
    EXPECT_TRUE(TLicenseForm::Ask(language));
    EXPECT_EQ(language, LanguageEnglish);
}

TEST(LicenseForm, AnyLanguageButGermanPreselectsEnglish) {
    for (int stored : {9, 8, 0, 1031}) {
        int language = stored;
        WhenModalShows<TLicenseForm>([](TLicenseForm* form) {
            ASSERT_NE(form, nullptr);
            EXPECT_EQ(form->ComboBox1->currentIndex(), 1);
            EXPECT_EQ(form->Button1->text(), QStringLiteral("Accept"));
            form->Button1->click();
        });
        EXPECT_TRUE(TLicenseForm::Ask(language));
        EXPECT_EQ(language, LanguageEnglish) << stored;
    }
}

TEST(LicenseForm, DecliningOrClosingIsNotAcceptance) {
    const std::function<void(TLicenseForm*)> endings[] = {
        [](TLicenseForm* form) { form->Button2->click(); },
        [](TLicenseForm* form) { form->close(); },
    };
    for (const auto& end : endings) {
        int language = LanguageGerman;
        WhenModalShows<TLicenseForm>([&end](TLicenseForm* form) {
            ASSERT_NE(form, nullptr);
            form->ComboBox1->setCurrentIndex(1);
            end(form);
        });
        EXPECT_FALSE(TLicenseForm::Ask(language));
        EXPECT_EQ(language, LanguageGerman);
    }
}

} // namespace
} // namespace bvlc
