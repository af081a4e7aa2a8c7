// Where the window and Qt's own widgets name the same command, they use the same words: the Edit
// menu beside a text field's context menu in German.
#include "main_window_fixture.h"

#include <QCoreApplication>

namespace bvlc::test {
namespace {

QString withoutMnemonic(QString text) {
    return text.remove(QLatin1Char('&'));
}

using QtWordsTest = MainWindowTest;

TEST_F(QtWordsTest, TheEditMenuSaysWhatQtsTextFieldsSay) {
    window().setInterfaceLanguage(InterfaceLanguage::German);
    struct Case {
        const char* action;
        const char* qtSource; // the text field's context menu, as Qt's sources name it
    };
    for (const Case& c :
         {Case{"undoAction", "&Undo"}, Case{"redoAction", "&Redo"}, Case{"copyAction", "&Copy"},
          Case{"cutAction", "Cu&t"}, Case{"pasteAction", "&Paste"}, Case{"selectAllAction", "Select All"}}) {
        SCOPED_TRACE(c.action);
        const QString qt = QCoreApplication::translate("QLineEdit", c.qtSource);
        ASSERT_NE(qt, QString::fromLatin1(c.qtSource)) << "Qt's German texts are loaded";
        EXPECT_EQ(withoutMnemonic(action(c.action).text()).toStdString(), withoutMnemonic(qt).toStdString());
    }
}

} // namespace
} // namespace bvlc::test
