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
    QString caption, label, accept, decline;
    friend bool operator==(const Shown&, const Shown&) = default;
};

Shown Read(const TLicenseForm& form) {
    return {form.windowTitle(), form.Label1->text(), form.Button1->text(), form.Button2->text()};
}

TEST(LicenseForm, LanguageListSwitchesEveryTextAndTheWholeDocument) {
    TLicenseForm form;
    form.ComboBox1->setCurrentIndex(0);
    EXPECT_EQ(Read(form), (Shown{QStringLiteral("Lizenz-Vereinbarung"), QStringLiteral("Sprache"),
                                 QStringLiteral("Akzeptieren"), QStringLiteral("Ablehnen")}));
    const QString germanDocument = form.RichEdit1->toPlainText();
    EXPECT_TRUE(germanDocument.contains(QStringLiteral("Nutzungsbedingungen")));

    form.ComboBox1->setCurrentIndex(1);
    EXPECT_EQ(Read(form), (Shown{QStringLiteral("License agreement"), QStringLiteral("Language"),
                                 QStringLiteral("Accept"), QStringLiteral("Cancel")}));
    const QString englishDocument = form.RichEdit1->toPlainText();
    EXPECT_TRUE(englishDocument.contains(QStringLiteral("Terms of Use")));
    EXPECT_FALSE(englishDocument.contains(QStringLiteral("Nutzungsbedingungen")));

    form.ComboBox1->setCurrentIndex(0);
    EXPECT_EQ(form.RichEdit1->toPlainText(), germanDocument); // reloaded completely, nothing left over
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
