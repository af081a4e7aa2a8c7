#pragma once

namespace bvlc::test {

// A port of 127.0.0.1 on which nothing listens: bound once, then closed again.
int unusedPort();

} // namespace bvlc::test
