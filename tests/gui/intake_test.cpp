#include "core/intake/link_file.h"
#include "gui/ui/language_tables.h"
#include "main_window_fixture.h"
#include "update/wait_until.h"

#include <QDialog>
#include <QDropEvent>
#include <QFile>
#include <QLineEdit>
#include <QMimeData>
#include <QTest>
#include <QUrl>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>

namespace bvlc::test {
namespace {

class IntakeTest : public MainWindowTest {
protected:
    QString writeFile(const std::string& name, const QByteArray& bytes) {
        const std::filesystem::path path = m_environment.root() / name;
        std::ofstream(path, std::ios::binary).write(bytes.constData(), bytes.size());
        return QString::fromStdString(path.string());
    }

    // Sends a real drop event to the window; true when the window accepted it.
    bool drop(QMimeData& data) {
        const QPoint centre = window().rect().center();
        QDragEnterEvent enter(centre, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&window(), &enter);
        EXPECT_TRUE(enter.isAccepted());
        QDropEvent drop(centre, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&window(), &drop);
        // Files are read off the window's thread; their links come a moment later.
        EXPECT_TRUE(waitUntil([this] { return !window().isReadingFiles(); }));
        return drop.isAccepted();
    }
    QString dropFiles(const QStringList& paths) {
        QMimeData data;
        QList<QUrl> urls;
        for (const QString& path : paths)
            urls.append(QUrl::fromLocalFile(path));
        data.setUrls(urls);
        EXPECT_TRUE(drop(data));
        return statusBar().currentMessage();
    }
};

TEST_F(IntakeTest, PasteKeepsWebLinksInTextOrder) {
    QApplication::clipboard()->setText(QStringLiteral(" \tHTTPS://Example.com/A\t \r\n"
                                                      "https://example.com/a\r"
                                                      "ftp://example.com/file\n"
                                                      "example.com/bare\n"
                                                      "see https://example.com/words\n"
                                                      "http://example.com/b\n"
                                                      "\n"));
    window().pasteLinks();
    EXPECT_EQ(links(), (QStringList{"HTTPS://Example.com/A", "https://example.com/a",
                                    "https://example.com/words", "http://example.com/b"}));
    EXPECT_EQ(selectedRows(), std::vector<int>{3});
    EXPECT_EQ(window().focusWidget(), &grid());
}

TEST_F(IntakeTest, RepeatedLinksAreAddedOnceAndABatchWithoutNewRowsChangesNothing) {
    const QString text =
        QStringLiteral("https://example.com/1\nhttps://example.com/1\nhttps://example.com/1");
    window().addLinksFromText(text);
    window().addLinksFromText(QStringLiteral("https://example.com/2"));
    EXPECT_EQ(links().size(), 2);
    selectRows({0});
    const QString countText = statusBar().linkCount()->text();
    window().addLinksFromText(text);
    EXPECT_EQ(links().size(), 2);
    EXPECT_EQ(selectedRows(), std::vector<int>{0});
    EXPECT_EQ(statusBar().linkCount()->text(), countText);
}

TEST_F(IntakeTest, ForumPostGivesItsLinksAndTheStatusBarCountsThem) {
    window().addLinksFromText(QStringLiteral("https://example.com/1"));
    QApplication::clipboard()->setText(QStringLiteral(
        "Disc 1: https://example.com/1\n"
        "Disc 2: https://example.com/2 (mirror: https://mirror.example/2)\n"
        "<a href=\"https://example.com/3?a=1&amp;b=2\">Disc 3</a>, see https://example.com/2.\n"));
    window().pasteLinks();
    EXPECT_EQ(links(), (QStringList{"https://example.com/1", "https://example.com/2",
                                    "https://mirror.example/2", "https://example.com/3?a=1&b=2"}));
    EXPECT_EQ(statusBar().currentMessage(), QStringLiteral("3 links added, 2 already in the list"));

    window().setInterfaceLanguage(InterfaceLanguage::German);
    window().pasteLinks();
    EXPECT_EQ(links().size(), 4);
    EXPECT_EQ(statusBar().currentMessage(),
              QString::fromUtf8("0 Links hinzugef\xC3\xBCgt, 5 bereits in der Liste"));
}

TEST_F(IntakeTest, EmptyClipboardPastesNothing) {
    QApplication::clipboard()->clear();
    window().pasteLinks();
    EXPECT_TRUE(links().isEmpty());
    EXPECT_TRUE(grid().isHidden());
}

TEST_F(IntakeTest, CtrlVInAnotherWindowAddsToTheListNotToTheEditField) {
    QDialog dialog(&window());
    auto* edit = new QLineEdit(&dialog);
    dialog.show();
    edit->setFocus();
    QApplication::clipboard()->setText(QStringLiteral("https://example.com/from-dialog"));
    QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(links(), QStringList{"https://example.com/from-dialog"});
    EXPECT_TRUE(edit->text().isEmpty());
    EXPECT_FALSE(grid().isHidden());
}

TEST_F(IntakeTest, CtrlCCopiesTheSelectionWhateverTheMenuState) {
    addNumberedLinks(2);
    selectRows({1});
    action("copyAction").setEnabled(false);
    QTest::keyClick(&grid(), Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("https://example.com/2\r\n"));
}

TEST_F(IntakeTest, EscapeOutsideARunIsPassedOn) {
    QDialog dialog(&window());
    auto* edit = new QLineEdit(&dialog);
    dialog.show();
    edit->setFocus();
    QTest::keyClick(edit, Qt::Key_Escape);
    EXPECT_FALSE(dialog.isVisible()); // the dialog saw Esc and closed
    EXPECT_FALSE(window().isCheckRunning());
}

TEST_F(IntakeTest, DroppedFilesAreReadInOrderAndWinOverText) {
    const QString first =
        writeFile("first.txt", "https://example.com/1\r\nnot a link\r\nhttps://example.com/2\r\n");
    const QString second = writeFile("second.txt", "\xEF\xBB\xBFhttps://example.com/3\n");
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(first), QUrl::fromLocalFile(QStringLiteral("/no/such/file.txt")),
                  QUrl::fromLocalFile(second)});
    data.setText(QStringLiteral("https://example.com/text-ignored"));
    EXPECT_TRUE(drop(data));
    EXPECT_EQ(links(),
              (QStringList{"https://example.com/1", "https://example.com/2", "https://example.com/3"}));
    EXPECT_EQ(selectedRows(), std::vector<int>{2});
    // Each row knows where its link stood (the byte-order mark is no character), and says so.
    EXPECT_EQ(model().rows()[1].source, (LinkSource{first.toStdString(), 3, 1, ""}));
    EXPECT_EQ(model().rows()[2].source, (LinkSource{second.toStdString(), 1, 1, ""}));
    EXPECT_EQ(model().index(1, LinkListModel::LinkColumn).data(Qt::ToolTipRole).toString(),
              QStringLiteral("From %1, line 3, column 1").arg(first));
}

// Only regular files within the limit are read, and each file that gave nothing says why.
TEST_F(IntakeTest, DroppedFilesThatGiveNoLinksSayWhy) {
    const QString huge = writeFile("huge.txt", "https://example.com/huge\n");
    std::filesystem::resize_file(huge.toStdString(), MaxLinkFileSize + 1);
    const QString small = writeFile("small.txt", "https://example.com/small\n");
    const QString linkless = writeFile("words.txt", "no links here\n");
    const std::string fifo = (m_environment.root() / "fifo").string();
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const QString folder = QString::fromStdString(m_environment.root().string());
    EXPECT_EQ(dropFiles({huge, small, linkless, QString::fromStdString(fifo), folder,
                         QStringLiteral("/dev/zero"), QStringLiteral("/no/such/file.txt")}),
              QStringLiteral("1 link added, 0 already in the list; huge.txt: too big (257 MB; the limit is "
                             "256 MB); words.txt: no links in it; fifo: not a regular file; ") +
                  QFileInfo(folder).fileName() +
                  QStringLiteral(": not a regular file; zero: not a regular file; file.txt: No such file or "
                                 "directory"));
    EXPECT_EQ(links(), QStringList{"https://example.com/small"});
    EXPECT_EQ(dropFiles({small}), QStringLiteral("0 links added, 1 already in the list"));
}

TEST_F(IntakeTest, DroppedTextIsOneBatchAndOtherDataIsRefused) {
    QMimeData text;
    text.setText(QStringLiteral("https://example.com/t1\nhttps://example.com/t2"));
    EXPECT_TRUE(drop(text));
    EXPECT_EQ(links().size(), 2);
    QMimeData image;
    image.setData(QStringLiteral("image/png"), QByteArray("\x89PNG"));
    EXPECT_FALSE(drop(image));
    EXPECT_EQ(links().size(), 2);
}

TEST_F(IntakeTest, DroppedWebAddressesWithoutFilesCountAsText) {
    QMimeData data;
    data.setUrls({QUrl(QStringLiteral("https://example.com/dragged"))});
    data.setText(QStringLiteral("https://example.com/dragged"));
    EXPECT_TRUE(drop(data));
    EXPECT_EQ(links(), QStringList{"https://example.com/dragged"});
}

// A dropped file's bytes are decoded by the core's rules for link files.
TEST_F(IntakeTest, ByteOrderMarkChoosesTheEncodingElseUtf8ThenLatin1) {
    const QString u = QString::fromUtf8("https://example.com/\xC3\xBC");
    QByteArray bigEndian("\xFE\xFF", 2);
    for (QChar c : u) {
        bigEndian.append(static_cast<char>(c.unicode() >> 8));
        bigEndian.append(static_cast<char>(c.unicode() & 0xFF));
    }
    const struct {
        const char* name;
        QByteArray bytes;
    } cases[] = {
        {"UTF-8 with mark", QByteArray("\xEF\xBB\xBF") + u.toUtf8()},
        {"UTF-8 without mark", u.toUtf8()},
        {"UTF-16 little-endian",
         QByteArray("\xFF\xFE", 2) + QByteArray(reinterpret_cast<const char*>(u.utf16()), u.size() * 2)},
        {"UTF-16 big-endian", bigEndian},
        {"Latin-1", QByteArray("https://example.com/\xFC")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        model().replaceAllRows({});
        dropFiles({writeFile("encoded.txt", c.bytes)});
        EXPECT_EQ(links(), QStringList{u});
    }
}

} // namespace
} // namespace bvlc::test
