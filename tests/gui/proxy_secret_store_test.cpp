// The proxy password against a real secret service (gnome-keyring on a session bus of the test's
// own) and loopback proxies that record what they carry.
#include "core/settings/proxy_setting.h"
#include "core/settings/registry_hive.h"
#include "gui/ui/proxy_password.h"
#include "gui/ui/settings_form.h"
#include "main_window_fixture.h"
#include "support/child_process.h"
#include "support/file_text.h"
#include "support/raw_server.h"
#include "support/recording_proxy.h"
#include "support/secret_service.h"
#include "support/socks5_recording_proxy.h"
#include "support/unused_port.h"
#include "ui/modal_helper.h"

#include <QComboBox>
#include <QEventLoop>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <qt6keychain/keychain.h>

#include <fcntl.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

namespace bvlc::test {
namespace {

constexpr const char* Password = "s3cr3tPass";
// Basic credentials for user:s3cr3tPass.
constexpr const char* Credentials = "Proxy-Authorization: Basic dXNlcjpzM2NyM3RQYXNz";

QString fromView(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// The store as another program sees it, past the window's copy of the session.
void runJob(QKeychain::Job& job) {
    job.setAutoDelete(false);
    job.setKey(fromView(ProxySecretKey));
    QEventLoop loop;
    QObject::connect(&job, &QKeychain::Job::finished, &loop, &QEventLoop::quit);
    job.start();
    loop.exec();
}

QString passwordInStore() {
    QKeychain::ReadPasswordJob job(fromView(ProxySecretService));
    runJob(job);
    return job.error() == QKeychain::NoError ? job.textData() : QStringLiteral("error: ") + job.errorString();
}

bool putIntoStore(const QString& password) {
    QKeychain::WritePasswordJob job(fromView(ProxySecretService));
    job.setTextData(password);
    runJob(job);
    return job.error() == QKeychain::NoError;
}

// Every file of the settings store (the database and its journal), as bytes.
std::string settingsFiles() {
    std::string bytes;
    for (const auto& entry : std::filesystem::directory_iterator(hive::registryDbPath().parent_path()))
        bytes += readWholeFile(entry.path());
    return bytes;
}

class ProxySecretStoreTest : public MainWindowTest {
protected:
    void SetUp() override {
        const SecretService& service = sharedService();
        if (service.missing())
            GTEST_SKIP() << "no secret service: " << *service.missing();
        m_environment.set("DBUS_SESSION_BUS_ADDRESS", service.busAddress());
        forgetProxyPasswordCopy(); // what an earlier test of this program kept
        MainWindowTest::SetUp();
    }

    // Checks the one link in the window and waits (bounded) for the run's end.
    void checkTheLink() {
        m_window->addLinksFromText(QString::fromStdString(m_link));
        QSignalSpy finished(m_window.get(), &MainWindow::checkRunFinished);
        action("checkAction").trigger();
        ASSERT_TRUE(finished.count() > 0 || finished.wait(20000));
    }

    // Preferences as a user fills them: a proxy of its own with a user and a password, then OK.
    void chooseInPreferences(ProxyMode mode, int port, QString* note) {
        whenModalShows<PreferencesDialog>([mode, port, note](PreferencesDialog* dialog) {
            ASSERT_NE(dialog, nullptr);
            dialog->findChild<QComboBox*>(QStringLiteral("proxyModeBox"))
                ->setCurrentIndex(static_cast<int>(mode));
            dialog->findChild<QLineEdit*>(QStringLiteral("proxyHostEdit"))
                ->setText(QStringLiteral("127.0.0.1"));
            dialog->findChild<QSpinBox*>(QStringLiteral("proxyPortBox"))->setValue(port);
            auto* user = dialog->findChild<QLineEdit*>(QStringLiteral("proxyUserEdit"));
            user->setText(QStringLiteral("user"));
            emit user->editingFinished();
            dialog->findChild<QLineEdit*>(QStringLiteral("proxyPasswordEdit"))
                ->setText(QString::fromLatin1(Password));
            *note = dialog->findChild<QLabel*>(QStringLiteral("proxyNoteLabel"))->text();
            dialog->findChild<QPushButton*>(QStringLiteral("okButton"))->click();
        });
        action("preferencesAction").trigger();
    }

    // One for the test program: libsecret keeps the first session bus it met, and GIO ends the
    // process when that bus goes.
    static const SecretService& sharedService() {
        static const SecretService service;
        return service;
    }

    RawServer m_site{"HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\n\r\n"};
    std::string m_link = m_site.url("/file/1");
};

TEST_F(ProxySecretStoreTest, ThePasswordSavedInPreferencesLivesInTheSecretStoreOnlyAndBvlcCheckUsesIt) {
    RecordingProxy proxy;
    QString note;
    chooseInPreferences(ProxyMode::Http, proxy.port(), &note);
    EXPECT_EQ(note, QStringLiteral("The password is kept in the desktop's secret store."));
    EXPECT_EQ(passwordInStore(), QString::fromLatin1(Password));
    const std::string settings = settingsFiles();
    EXPECT_NE(settings.find("ProxyUser"), std::string::npos);
    EXPECT_EQ(settings.find(Password), std::string::npos);

    // Another program, libsecret's way: bvlc-check with nothing but the settings.
    const std::filesystem::path links = m_environment.root() / "links.txt";
    const std::filesystem::path output = m_environment.root() / "out.txt";
    { std::ofstream(links) << m_link << "\n"; }
    ChildProcess checker([&links, &output] {
        const int out = open(output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        dup2(out, STDOUT_FILENO);
        dup2(out, STDERR_FILENO);
        execl(BVLC_CHECK_EXE, "bvlc-check", "--json", links.c_str(), static_cast<char*>(nullptr));
        return 127;
    });
    EXPECT_EQ(checker.wait(std::chrono::seconds(60)), 0) << readWholeFile(output);
    ASSERT_EQ(proxy.requests().size(), 1u) << readWholeFile(output);
    EXPECT_NE(proxy.requests().front().find(Credentials), std::string::npos) << proxy.requests().front();
    EXPECT_EQ(readWholeFile(output).find(Password), std::string::npos);
    EXPECT_TRUE(m_site.requests().empty());
}

TEST_F(ProxySecretStoreTest, AChoiceWithoutAUserForgetsTheKeptPassword) {
    QString note;
    chooseInPreferences(ProxyMode::Http, 3128, &note);
    ASSERT_EQ(passwordInStore(), QString::fromLatin1(Password));
    whenModalShows<PreferencesDialog>([](PreferencesDialog* dialog) {
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->findChild<QLineEdit*>(QStringLiteral("proxyPasswordEdit"))->text(),
                  QString::fromLatin1(Password));
        dialog->findChild<QComboBox*>(QStringLiteral("proxyModeBox"))->setCurrentIndex(1);
        dialog->findChild<QPushButton*>(QStringLiteral("okButton"))->click();
    });
    action("preferencesAction").trigger();
    EXPECT_EQ(readProxySetting().mode, ProxyMode::None);
    EXPECT_TRUE(passwordInStore().startsWith(QStringLiteral("error: "))) << passwordInStore().toStdString();
}

TEST_F(ProxySecretStoreTest, TheWindowsCheckReadsThePasswordBackFromTheStore) {
    RecordingProxy proxy;
    ASSERT_TRUE(putIntoStore(QString::fromLatin1(Password)));
    ASSERT_TRUE(writeProxySetting({ProxyMode::Http, "127.0.0.1", proxy.port(), "user"}));
    checkTheLink();
    ASSERT_FALSE(proxy.requests().empty());
    EXPECT_NE(proxy.requests().front().find(Credentials), std::string::npos) << proxy.requests().front();
    EXPECT_TRUE(m_site.requests().empty());
    EXPECT_EQ(model().rows().front().result, 200);
}

TEST_F(ProxySecretStoreTest, ASocks5ProxyChosenInPreferencesGetsTheUserAndThePassword) {
    Socks5RecordingProxy socks;
    QString note;
    chooseInPreferences(ProxyMode::Socks5, socks.port(), &note);
    EXPECT_EQ(passwordInStore(), QString::fromLatin1(Password));
    checkTheLink();
    EXPECT_EQ(socks.credentials(), std::vector<std::string>{std::string("user:") + Password});
    ASSERT_EQ(socks.requests().size(), 1u);
    EXPECT_NE(socks.requests().front().find(" /file/1 HTTP/1.1"), std::string::npos)
        << socks.requests().front();
    EXPECT_TRUE(m_site.requests().empty());
    EXPECT_EQ(settingsFiles().find(Password), std::string::npos);
}

// Without a secret store: the password typed serves the session; a proxy that cannot be reached
// fails the check, and neither the window nor a file of the program shows the password.
class ProxyPasswordWindowTest : public MainWindowTest {
protected:
    void SetUp() override {
        m_environment.set("DBUS_SESSION_BUS_ADDRESS",
                          "unix:path=" + (m_environment.root() / "no-bus").string());
        MainWindowTest::SetUp();
    }
};

TEST_F(ProxyPasswordWindowTest, AFailedCheckThroughTheProxyShowsAndKeepsNoPassword) {
    RawServer site{"HTTP/1.1 200 OK\r\nContent-Length: 0\r\n\r\n"};
    ASSERT_TRUE(writeProxySetting({ProxyMode::Http, "127.0.0.1", unusedPort(), "user"}));
    keepProxyPassword(QString::fromLatin1(Password));
    m_window->addLinksFromText(QString::fromStdString(site.url("/file/1")));
    QSignalSpy finished(m_window.get(), &MainWindow::checkRunFinished);
    action("checkAction").trigger();
    ASSERT_TRUE(finished.count() > 0 || finished.wait(20000));
    EXPECT_NE(model().rows().front().result, 200);
    EXPECT_TRUE(site.requests().empty());
    for (int column = 0; column < model().columnCount(); ++column) {
        for (const int role : {Qt::DisplayRole, Qt::ToolTipRole}) {
            const QString shown = model().index(0, column).data(role).toString();
            EXPECT_FALSE(shown.contains(QString::fromLatin1(Password))) << shown.toStdString();
        }
    }
    m_window.reset(); // its log and stores written out
    forgetProxyPasswordCopy();
    for (const auto& entry : std::filesystem::recursive_directory_iterator(m_environment.root())) {
        if (entry.is_regular_file()) {
            EXPECT_EQ(readWholeFile(entry.path()).find(Password), std::string::npos) << entry.path();
        }
    }
}

} // namespace
} // namespace bvlc::test
