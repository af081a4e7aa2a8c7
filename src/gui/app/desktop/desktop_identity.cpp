#include "gui/app/desktop/desktop_identity.h"

#include "core/platform/app_version.h"

#include <QCoreApplication>
#include <QGuiApplication>

namespace bvlc {

const char DesktopApplicationId[] = BVLC_APP_ID; // set by the build

void setDesktopIdentity() {
    // Qt's xcb platform takes the window class from the application name.
    QCoreApplication::setApplicationName(QString::fromLatin1(WindowClassName));
    const AppVersion version = getExeFileVersion();
    QCoreApplication::setApplicationVersion(
        QStringLiteral("%1.%2.%3").arg(version.major()).arg(version.minor()).arg(version.release()));
    QGuiApplication::setDesktopFileName(QString::fromLatin1(DesktopApplicationId));
}

} // namespace bvlc
