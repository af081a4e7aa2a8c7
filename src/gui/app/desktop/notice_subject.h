#pragma once

#include <QString>
#include <QStringList>

namespace bvlc {

// What a notice is about: the list and the links it names, for its action to show them (the
// window's own notices, and bvlc-check's through the command line and a later start).
struct NoticeSubject {
    QString listName;
    QStringList links;
};

} // namespace bvlc
