#include "gui/ui/proxy_password.h"

#include "core/settings/proxy_setting.h"

#include <QEventLoop>
#include <qt6keychain/keychain.h>

namespace bvlc {

namespace {

struct SessionCopy {
    QString password;
    bool known = false;
    std::optional<QString> noStore; // why the store did not take it
};

SessionCopy& sessionCopy() {
    static SessionCopy copy;
    return copy;
}

QString fromView(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// Runs the job to its end; with no fallback QtKeychain never writes a password into a file.
void runToEnd(QKeychain::Job& job) {
    job.setAutoDelete(false);
    job.setInsecureFallback(false);
    job.setKey(fromView(ProxySecretKey));
    QEventLoop loop;
    QObject::connect(&job, &QKeychain::Job::finished, &loop, &QEventLoop::quit);
    job.start();
    loop.exec();
}

} // namespace

ProxyPasswordRead readProxyPassword() {
    SessionCopy& copy = sessionCopy();
    if (copy.known)
        return {copy.password, copy.noStore};
    QKeychain::ReadPasswordJob job(fromView(ProxySecretService));
    runToEnd(job);
    if (job.error() == QKeychain::NoError || job.error() == QKeychain::EntryNotFound) {
        copy = {job.error() == QKeychain::NoError ? job.textData() : QString(), true, std::nullopt};
        return {copy.password, std::nullopt};
    }
    return {QString(), job.errorString()};
}

std::optional<QString> keepProxyPassword(const QString& password) {
    std::optional<QString> noStore;
    if (password.isEmpty()) {
        QKeychain::DeletePasswordJob job(fromView(ProxySecretService));
        runToEnd(job);
        if (job.error() != QKeychain::NoError && job.error() != QKeychain::EntryNotFound)
            noStore = job.errorString();
    } else {
        QKeychain::WritePasswordJob job(fromView(ProxySecretService));
        job.setTextData(password);
        runToEnd(job);
        if (job.error() != QKeychain::NoError)
            noStore = job.errorString();
    }
    sessionCopy() = {password, true, noStore};
    return noStore;
}

void forgetProxyPasswordCopy() {
    sessionCopy() = {};
}

} // namespace bvlc
