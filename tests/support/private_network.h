#pragma once

#include <functional>
#include <string>

namespace bvlc::test {

// What a body run in a private network found.
struct IsolatedRun {
    bool skipped = false; // the namespaces could not be made (not root): fault says why
    std::string fault;    // empty when everything the body checked held
};

// Runs body in a forked child that has network and mount namespaces of its own, with loopback
// up: nothing it does can reach another machine, and it may bind any port, add addresses to
// loopback and bind files over system ones. The body returns what went wrong, or nothing.
IsolatedRun runInPrivateNetwork(const std::function<std::string()>& body);

// Inside runInPrivateNetwork: gives loopback one more IPv4 address, so that a server listening
// on every address can stand for a host on the public Internet. Empty on success, else why.
std::string addLoopbackAddress(const std::string& address);

} // namespace bvlc::test
