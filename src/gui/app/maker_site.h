#pragma once

#include <QString>

// The maker's web presence, shown and opened from the status bar (and the About dialog).
namespace bvlc::maker_site {

inline const QString WebHost = QStringLiteral("www.brantevo.com");
inline const QString GermanHome = QStringLiteral("https://www.brantevo.com/?BLC");
inline const QString EnglishHome = QStringLiteral("https://www.brantevo.com/eng/index.html?BLC");
inline const QString Notice = QStringLiteral("Freeware by www.brantevo.com");

// German when the language id is 7, English otherwise.
inline QString HomeFor(int languageId) {
    return languageId == 7 ? GermanHome : EnglishHome;
}

} // namespace bvlc::maker_site
