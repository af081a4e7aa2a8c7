#pragma once

#include <QTest>

#include <functional>

namespace bvlc::test {

// Lets the event loop run until `done` holds; false when the time limit passed first.
inline bool waitUntil(const std::function<bool()>& done, int timeoutMs = 15000) {
    return QTest::qWaitFor(done, timeoutMs);
}

} // namespace bvlc::test
