#pragma once

#include <QString>

#include <optional>

// The proxy's password: kept in the desktop's secret store through QtKeychain, never in the
// settings, a log or on screen. Where no secret store runs, the password typed in Preferences is
// kept for this session only. Calls block in a local event loop until the store answers; GUI
// thread only.
namespace bvlc {

struct ProxyPasswordRead {
    QString password; // empty when none is kept
    // Set when no secret store can be used; says why.
    std::optional<QString> noStore;
};

// The session's copy once there is one, else the store's (then remembered).
ProxyPasswordRead readProxyPassword();

// Keeps `password` (empty: forgets it) in the store, and for the session in any case; the reason
// when the store could not take it.
std::optional<QString> keepProxyPassword(const QString& password);

// Drops the session's copy: the next read asks the store again.
void forgetProxyPasswordCopy();

} // namespace bvlc
