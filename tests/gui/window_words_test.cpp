// The window's words and looks as the user meets them: the status column's words, the summary,
// tooltips of cut-short links, shortcuts and mnemonics in the menus, German throughout, the
// selection's colours and the size of a first window.
#include "core/check/failure_cause.h"
#include "gui/app/list/image_lists.h"
#include "gui/main_window_fixture.h"
#include "gui/ui/about_form.h"
#include "gui/ui/app_style.h"
#include "gui/ui/settings_form.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QHelpEvent>
#include <QLabel>
#include <QMenuBar>
#include <QProgressBar>
#include <QRegularExpression>
#include <QScreen>
#include <QStyleOptionButton>
#include <QToolTip>

#include <map>
#include <set>

namespace bvlc::test {
namespace {

constexpr InterfaceLanguage German = InterfaceLanguage::German;
constexpr InterfaceLanguage English = InterfaceLanguage::English;

using WindowWords = MainWindowTest;

struct StatusCase {
    std::int32_t result;
    FailureCause cause;
    const char* english;
    const char* german;
    int icon;
};

// With the default check time-out of 10 s.
const StatusCase StatusCases[] = {
    {200, FailureCause::None, "200 OK", "200 OK", status_icon::Ok},
    {404, FailureCause::None, "404 dead", "404 tot", status_icon::Dead},
    {503, FailureCause::None, "503 server error", "503 Server-Fehler", status_icon::ServerError},
    {429, FailureCause::None, "429 try later", "429 später prüfen", status_icon::TryLater},
    {link_status::NoResponse, FailureCause::TimedOut, "timed out (10 s)", "Zeitüberschreitung (10 s)",
     status_icon::TimedOut},
    {link_status::NoResponse, FailureCause::ConnectionRefused, "connection refused", "Verbindung abgelehnt",
     status_icon::ServerError},
    {link_status::NoResponse, FailureCause::HostNotFound, "host not found", "Host nicht gefunden",
     status_icon::ServerError},
    {link_status::NoResponse, FailureCause::TlsCertificate, "TLS: certificate not trusted",
     "TLS: Zertifikat nicht vertrauenswürdig", status_icon::ServerError},
    {link_status::Unchecked, FailureCause::None, "", "", status_icon::None},
};

TEST_F(WindowWords, StatusColumnSaysTheStatusAndItsMeaningInBothLanguages) {
    addNumberedLinks(static_cast<int>(std::size(StatusCases)));
    for (std::size_t row = 0; row < std::size(StatusCases); ++row) {
        LinkItem item = model().rows()[row];
        item.result = StatusCases[row].result;
        item.cause = StatusCases[row].cause;
        ASSERT_TRUE(model().storeResult(static_cast<int>(row), item));
    }
    for (InterfaceLanguage language : {English, German}) {
        window().setInterfaceLanguage(language);
        for (std::size_t row = 0; row < std::size(StatusCases); ++row) {
            const StatusCase& c = StatusCases[row];
            SCOPED_TRACE(c.english);
            const QModelIndex cell = model().index(static_cast<int>(row), LinkListModel::StatusColumn);
            EXPECT_EQ(cell.data().toString(), QString::fromUtf8(language == German ? c.german : c.english));
            EXPECT_EQ(cell.data(LinkListModel::StatusIconRole).toInt(), c.icon);
        }
    }
}

TEST_F(WindowWords, TryLaterHasItsOwnHintInBothLanguages) {
    addNumberedLinks(1);
    setResult(0, 429);
    const QModelIndex cell = model().index(0, LinkListModel::StatusColumn);
    EXPECT_EQ(cell.data(Qt::ToolTipRole).toString(), QStringLiteral("rate limited — try later"));
    window().setInterfaceLanguage(German);
    EXPECT_EQ(cell.data(Qt::ToolTipRole).toString(),
              QStringLiteral("Zu viele Anfragen – später erneut prüfen"));
}

TEST_F(WindowWords, StatusColumnFitsItsLongestWordsInEitherLanguage) {
    addNumberedLinks(1);
    LinkItem item = model().rows()[0];
    item.result = link_status::NoResponse;
    item.cause = FailureCause::TlsCertificate;
    ASSERT_TRUE(model().storeResult(0, item));
    for (InterfaceLanguage language : {English, German}) {
        window().setInterfaceLanguage(language);
        QApplication::processEvents();
        EXPECT_GE(grid().columnWidth(LinkListModel::StatusColumn),
                  grid().sizeHintForColumn(LinkListModel::StatusColumn))
            << (language == German ? "German" : "English");
    }
}

TEST_F(WindowWords, SummaryCountsTheResultsDuringAndAfterARunInBothLanguages) {
    addNumberedLinks(6);
    EXPECT_FALSE(statusBar().summary()->isVisible()) << "nothing to sum up before a check";
    GatedProbes probes;
    startHeldRun(probes);
    EXPECT_TRUE(statusBar().summary()->isVisible()) << "shown from the start of a run";
    EXPECT_EQ(statusBar().summary()->text(),
              QStringLiteral("0 OK · 0 dead · 0 errors · 0 try later · 6 unchecked"));
    finishHeldRun(probes);
    for (const auto& [row, result] : std::map<int, std::int32_t>{
             {0, 200}, {1, 200}, {2, 404}, {3, 503}, {4, 429}, {5, link_status::Unchecked}})
        setResult(row, result);
    EXPECT_EQ(statusBar().summary()->text(),
              QStringLiteral("2 OK · 1 dead · 1 error · 1 try later · 1 unchecked"));
    window().setInterfaceLanguage(German);
    EXPECT_EQ(statusBar().summary()->text(),
              QStringLiteral("2 OK · 1 tot · 1 Fehler · 1 später prüfen · 1 ungeprüft"));
    selectRows({0, 1, 2, 3, 4, 5});
    window().deleteLinks();
    EXPECT_FALSE(statusBar().summary()->isVisible()) << "an empty list has nothing to sum up";
}

TEST_F(WindowWords, ProgressCountStandsBesideTheBarNotOnIt) {
    statusBar().showProgress(3, 10);
    QApplication::processEvents();
    EXPECT_FALSE(statusBar().progress()->isTextVisible());
    EXPECT_EQ(statusBar().progressText()->text(), QStringLiteral("3 / 10"));
    const QRect bar = statusBar().progress()->geometry();
    const QRect text = statusBar().progressText()->geometry();
    EXPECT_FALSE(bar.intersects(text));
}

// Sends the tooltip event a user's resting mouse sends over the link cell of `row`.
QString toolTipOverLink(LinkGridView& grid, int row) {
    QToolTip::hideText();
    const QRect cell = grid.visualRect(grid.model()->index(row, LinkListModel::LinkColumn));
    QHelpEvent event(QEvent::ToolTip, cell.center(), grid.viewport()->mapToGlobal(cell.center()));
    QApplication::sendEvent(grid.viewport(), &event);
    return QToolTip::isVisible() ? QToolTip::text() : QString();
}

TEST_F(WindowWords, TooltipShowsTheWholeLinkOnlyWhenTheCellCutsItShort) {
    const QString shortLink = QStringLiteral("https://example.com/a");
    const QString longLink = QStringLiteral("https://example.com/") + QString(300, QLatin1Char('x'));
    window().addLinksFromText(shortLink + QLatin1Char('\n') + longLink);
    window().resize(900, 500);
    QApplication::processEvents();
    EXPECT_EQ(toolTipOverLink(grid(), 0), QString()) << "shown in full: no tooltip";
    EXPECT_EQ(toolTipOverLink(grid(), 1), longLink);
    setResult(1, 200); // bold is wider still
    EXPECT_EQ(toolTipOverLink(grid(), 1), longLink);
    QToolTip::hideText();
}

TEST_F(WindowWords, MenusShowTheStandardShortcuts) {
    const std::pair<const char*, QKeySequence::StandardKey> keys[] = {
        {"copyAction", QKeySequence::Copy},           {"cutAction", QKeySequence::Cut},
        {"pasteAction", QKeySequence::Paste},         {"deleteAction", QKeySequence::Delete},
        {"selectAllAction", QKeySequence::SelectAll}, {"closeAction", QKeySequence::Quit},
    };
    for (const auto& [name, key] : keys) {
        EXPECT_FALSE(action(name).shortcut().isEmpty()) << name;
        if (!QKeySequence(key).isEmpty()) {
            EXPECT_EQ(action(name).shortcut(), QKeySequence(key)) << name;
        }
    }
}

TEST_F(WindowWords, SelectAllSelectsEveryRow) {
    EXPECT_FALSE(action("selectAllAction").isEnabled()) << "nothing to select";
    addNumberedLinks(4);
    action("selectAllAction").trigger();
    EXPECT_EQ(selectedRows(), (std::vector<int>{0, 1, 2, 3}));
}

QChar mnemonicOf(const QString& text) {
    for (qsizetype i = 0; i + 1 < text.size(); ++i) {
        if (text[i] == QLatin1Char('&')) {
            if (text[i + 1] != QLatin1Char('&'))
                return text[i + 1].toLower();
            ++i;
        }
    }
    return {};
}

// Every menu and every command in it has an Alt letter of its own within its menu.
void expectUniqueMnemonics(const QString& where, const QList<QAction*>& actions) {
    std::set<QChar> letters;
    for (const QAction* action : actions) {
        if (action->isSeparator() || !action->isVisible() || action->text().trimmed().isEmpty())
            continue;
        const QChar letter = mnemonicOf(action->text());
        EXPECT_FALSE(letter.isNull()) << where.toStdString() << ": " << action->text().toStdString();
        EXPECT_TRUE(letters.insert(letter).second)
            << where.toStdString() << ": " << action->text().toStdString() << " repeats its letter";
    }
}

TEST_F(WindowWords, MenusAndCommandsHaveUniqueMnemonicsInBothLanguages) {
    for (InterfaceLanguage language : {English, German}) {
        window().setInterfaceLanguage(language);
        const QString name = language == German ? QStringLiteral("German") : QStringLiteral("English");
        expectUniqueMnemonics(name + QStringLiteral(" menu bar"), window().menuBar()->actions());
        for (const char* menuName : {"fileMenu", "editMenu", "settingsMenu", "helpMenu"})
            expectUniqueMnemonics(name + QLatin1Char(' ') + QLatin1String(menuName),
                                  menu(menuName).actions());
    }
}

// Texts the German window may share with the English one.
const QStringList SameInBothLanguages{
    QStringLiteral("OK"), QStringLiteral("s"), QStringLiteral("Deutsch"), QStringLiteral("English"),
    QStringLiteral("Link"), QStringLiteral("Status"), QStringLiteral("1.0.0"),
    QStringLiteral("Brantevo Link Checker"),
    // German networking words, as Qt's own German has them
    QStringLiteral("Proxy"), QStringLiteral("Host"), QStringLiteral("Port")};

// Every text a user reads on the widgets of `root`: captions, labels, buttons, group titles.
std::map<QString, QString> widgetTexts(const QWidget& root) {
    std::map<QString, QString> texts;
    int unnamed = 0;
    const auto key = [&unnamed](const QObject& object) {
        return object.objectName().isEmpty() ? QStringLiteral("#%1").arg(unnamed++) : object.objectName();
    };
    texts[QStringLiteral("window title")] = root.windowTitle();
    for (const QAction* action : root.findChildren<QAction*>())
        texts[key(*action)] = action->text();
    for (const QMenu* menu : root.findChildren<QMenu*>())
        texts[key(*menu)] = menu->title();
    for (const QLabel* label : root.findChildren<QLabel*>())
        texts[key(*label)] = label->text();
    for (const QAbstractButton* button : root.findChildren<QAbstractButton*>())
        texts[key(*button)] = button->text();
    for (const QGroupBox* group : root.findChildren<QGroupBox*>())
        texts[key(*group)] = group->title();
    return texts;
}

void expectNoEnglishLeft(const std::map<QString, QString>& english, const std::map<QString, QString>& german,
                         const QStringList& alsoSame = {}) {
    ASSERT_EQ(english.size(), german.size());
    for (const auto& [name, text] : english) {
        const QString stripped = QString(text).remove(QLatin1Char('&')).trimmed();
        if (stripped.isEmpty() || SameInBothLanguages.contains(stripped) || alsoSame.contains(stripped))
            continue;
        if (text.startsWith(QStringLiteral("http")) ||
            (text.contains(QLatin1Char('.')) && !text.contains(QLatin1Char(' '))) ||
            !text.contains(QRegularExpression(QStringLiteral("[A-Za-z]{2}"))))
            continue; // addresses and figures
        EXPECT_NE(german.at(name), text) << name.toStdString() << " stays English";
    }
}

TEST_F(WindowWords, NoEnglishLeftInTheGermanWindow) {
    addNumberedLinks(2);
    setResult(0, 200);
    window().setInterfaceLanguage(English);
    const auto english = widgetTexts(window());
    window().setInterfaceLanguage(German);
    const auto german = widgetTexts(window());
    expectNoEnglishLeft(english, german, {QStringLiteral("Brantevo Link Checker 1.0.1")});
    EXPECT_EQ(statusBar().linkCount()->text(), QStringLiteral("   2 Links"));
    EXPECT_TRUE(statusBar().makerNotice()->text().startsWith(QStringLiteral("Freeware von ")));
}

TEST(WindowWordsDialogs, NoEnglishLeftInTheGermanDialogs) {
    TempEnvironment environment;
    PreferencesDialog preferences;
    preferences.loadSettings(English);
    const auto englishPreferences = widgetTexts(preferences);
    preferences.loadSettings(German);
    expectNoEnglishLeft(englishPreferences, widgetTexts(preferences));

    AboutDialog about;
    about.applyLanguage(English);
    const auto englishAbout = widgetTexts(about);
    about.applyLanguage(German);
    // The credits name the libraries and their licences by their own names.
    QStringList ownNames;
    for (const QLabel* label : about.findChildren<QLabel*>()) {
        if (label->objectName().isEmpty())
            ownNames << label->text();
    }
    for (const QGroupBox* group : about.findChildren<QGroupBox*>())
        ownNames << group->title();
    expectNoEnglishLeft(englishAbout, widgetTexts(about), ownNames);
    EXPECT_EQ(about.findChild<QLabel*>(QStringLiteral("creditsHeading"))->text(),
              QStringLiteral("Danksagung"));
}

TEST(WindowWordsDialogs, FollowingTheDarkModeNamesThePlatform) {
    TempEnvironment environment;
    PreferencesDialog preferences;
    preferences.loadSettings(English);
    const QString follow = preferences.findChild<QCheckBox*>(QStringLiteral("followDarkModeBox"))->text();
#ifdef Q_OS_WIN
    EXPECT_EQ(follow, QStringLiteral("Follow Windows dark mode setting"));
#else
    EXPECT_EQ(follow, QStringLiteral("Follow the system's dark mode"));
#endif
}

double luminance(const QColor& colour) {
    return 0.2126 * colour.redF() + 0.7152 * colour.greenF() + 0.0722 * colour.blueF();
}

// An unticked box's frame stands out from the dialog's ground in both styles.
TEST(WindowWordsDialogs, UntickedCheckBoxesShowTheirFrameInBothStyles) {
    for (const QString& style : {LightStyleName, DarkStyleName}) {
        ASSERT_TRUE(setActiveStyle(style));
        QCheckBox box(QStringLiteral("Dark mode"));
        box.resize(box.sizeHint());
        const QImage image = box.grab().toImage();
        QStyleOptionButton option;
        option.initFrom(&box);
        const QRect indicator = box.style()->subElementRect(QStyle::SE_CheckBoxIndicator, &option, &box);
        const QColor ground = box.palette().color(QPalette::Window);
        double strongest = 0;
        for (int x = indicator.left(); x <= indicator.right(); ++x) {
            const int y = indicator.center().y();
            const QColor pixel =
                image.pixelColor(x * image.width() / box.width(), y * image.height() / box.height());
            strongest = std::max(strongest, std::abs(luminance(pixel) - luminance(ground)));
        }
        EXPECT_GT(strongest, 0.15) << style.toStdString();
    }
    setActiveStyle(LightStyleName);
}

// The grid's grey, green and red marks stay readable on a selected row: the text keeps its colour
// and the selection is close to the grid's ground.
TEST_F(WindowWords, SelectedRowsKeepTheirTextColours) {
    for (bool dark : {false, true}) {
        ASSERT_TRUE(setActiveStyle(dark ? DarkStyleName : LightStyleName));
        grid().applyHeaderLook();
        addNumberedLinks(2);
        setResult(0, 404);
        setResult(1, 200);
        selectRows({0, 1});
        for (int row : {0, 1}) {
            QStyleOptionViewItem option;
            option.initFrom(&grid());
            option.palette = QApplication::palette();
            option.palette.setColor(QPalette::Highlight,
                                    grid().palette().color(QPalette::Active, QPalette::Highlight));
            option.state |= QStyle::State_Selected;
            const QModelIndex index = model().index(row, LinkListModel::LinkColumn);
            auto* delegate = qobject_cast<LinkCellDelegate*>(grid().itemDelegate());
            ASSERT_NE(delegate, nullptr);
            delegate->initStyleOption(&option, index);
            EXPECT_EQ(option.palette.color(QPalette::HighlightedText), option.palette.color(QPalette::Text))
                << "row " << row << (dark ? " dark" : " light");
            const double highlight = luminance(option.palette.color(QPalette::Active, QPalette::Highlight));
            const double text = luminance(option.palette.color(QPalette::Text));
            EXPECT_GT(std::abs(highlight - text), 0.25) << "row " << row << (dark ? " dark" : " light");
        }
        selectRows({0, 1});
        window().deleteLinks();
    }
    setActiveStyle(LightStyleName);
}

TEST_F(WindowWords, FirstWindowShowsTwentyRowsAndFitsASmallScreen) {
    addNumberedLinks(40);
    QApplication::processEvents();
    const int rowHeight = grid().verticalHeader()->defaultSectionSize();
    EXPECT_GE(grid().viewport()->height() / rowHeight, 20);
    EXPECT_LE(window().frameGeometry().width(), 1280);
    EXPECT_LE(window().frameGeometry().height(), 800 - 48) << "room for a desktop panel";
}

} // namespace
} // namespace bvlc::test
