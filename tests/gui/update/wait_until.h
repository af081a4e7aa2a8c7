#pragma once

#include <QTest>

#include <functional>

namespace bvlc::test {

// Lets the event loop run until `done` holds; false when the time limit passed first.
inline bool WaitUntil(const std::function<bool()>& done, int timeoutMs = 15000) {
    for (int waited = 0; !done(); waited += 10) {
        if (waited >= timeoutMs) {
            return false;
        }
        QTest::qWait(10);
    }
    return true;
}

} // namespace bvlc::test
