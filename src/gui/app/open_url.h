#pragma once

#include <QString>

namespace bvlc {

// Opens a web address in the user's default browser. Only http and https addresses are opened;
// anything else is refused (false). The browser's own outcome is not examined.
bool OpenUrl(const QString& url);

} // namespace bvlc
