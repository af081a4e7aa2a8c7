/*
 * Puts a name server in place that receives queries but gives no reply. Setting up bind-mounts a
 * generated resolv.conf over the system one, then opens a UDP and a TCP socket on port 53 of the
 * loopback address. Queries pile up in the UDP socket's buffer until a test takes them, which is
 * how it sees that a look-up has begun.
 */
#include "support/silent_name_server.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/mount.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>

namespace bvlc::test {

namespace {

std::string failed(const std::string& what) {
    return what + ": " + std::strerror(errno);
}

// A socket on 127.0.0.1:53 that is never read from or accepted on.
int deafSocket(int type) {
    const int fd = socket(AF_INET, type | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return -1;
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(53);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    const bool bound = bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    if (!bound || (type == SOCK_STREAM && listen(fd, 16) != 0)) {
        close(fd);
        return -1;
    }
    return fd;
}

} // namespace

// `m_failure` is declared after both descriptors, so they are already -1 when setUp() assigns
// them; declared earlier, their initialisers would overwrite the open sockets.
SilentNameServer::SilentNameServer() : m_failure(setUp()) {}

SilentNameServer::~SilentNameServer() {
    if (m_udp >= 0)
        close(m_udp);
    if (m_tcp >= 0)
        close(m_tcp);
}

std::string SilentNameServer::setUp() {
    char path[] = "/tmp/bvlc-resolv-XXXXXX";
    const int file = mkstemp(path);
    if (file < 0)
        return failed("resolv.conf copy");
    close(file);
    std::ofstream(path) << "nameserver 127.0.0.1\noptions timeout:5 attempts:2\n";
    const bool bound = mount(path, "/etc/resolv.conf", nullptr, MS_BIND, nullptr) == 0;
    // unlink() may change errno, so the mount's error is kept for the message. The mount holds on
    // to the file itself, so its name in /tmp can go.
    const int bindError = errno;
    unlink(path);
    errno = bindError;
    if (!bound)
        return failed("bind /etc/resolv.conf");
    m_udp = deafSocket(SOCK_DGRAM);
    m_tcp = deafSocket(SOCK_STREAM);
    if (m_udp < 0 || m_tcp < 0)
        return failed("port 53");
    return {};
}

int SilentNameServer::takeQueries() {
    int taken = 0;
    char datagram[512];
    // Each recv() takes one whole datagram, even one cut to 512 bytes, so the count is of queries;
    // with none left, MSG_DONTWAIT makes it return -1.
    while (m_udp >= 0 && recv(m_udp, datagram, sizeof datagram, MSG_DONTWAIT) >= 0)
        ++taken;
    return taken;
}

bool SilentNameServer::waitForQuery(std::chrono::milliseconds limit) {
    pollfd ready{m_udp, POLLIN, 0};
    if (m_udp < 0 || poll(&ready, 1, static_cast<int>(limit.count())) <= 0)
        return false;
    return takeQueries() > 0;
}

} // namespace bvlc::test
