#include "support/silent_name_server.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <net/if.h>
#include <netinet/in.h>
#include <sched.h>
#include <sys/ioctl.h>
#include <sys/mount.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>

namespace bvlc::test {

namespace {

std::string Failed(const std::string& what) {
    return what + ": " + std::strerror(errno);
}

bool BringLoopbackUp() {
    const int control = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (control < 0)
        return false;
    ifreq request{};
    std::strncpy(request.ifr_name, "lo", IFNAMSIZ - 1);
    bool up = ioctl(control, SIOCGIFFLAGS, &request) == 0;
    request.ifr_flags = static_cast<short>(request.ifr_flags | IFF_UP | IFF_RUNNING);
    up = up && ioctl(control, SIOCSIFFLAGS, &request) == 0;
    close(control);
    return up;
}

// A socket on 127.0.0.1:53 that is never read from or accepted on.
int DeafSocket(int type) {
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

SilentNameServer::SilentNameServer() : failure_(setUp()) {}

SilentNameServer::~SilentNameServer() {
    if (udp_ >= 0)
        close(udp_);
    if (tcp_ >= 0)
        close(tcp_);
}

std::string SilentNameServer::setUp() {
    if (unshare(CLONE_NEWNET | CLONE_NEWNS) != 0)
        return Failed("unshare");
    if (mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
        return Failed("private mounts");
    if (!BringLoopbackUp())
        return Failed("loopback up");
    char path[] = "/tmp/bvlc-resolv-XXXXXX";
    const int file = mkstemp(path);
    if (file < 0)
        return Failed("resolv.conf copy");
    close(file);
    std::ofstream(path) << "nameserver 127.0.0.1\noptions timeout:5 attempts:2\n";
    const bool bound = mount(path, "/etc/resolv.conf", nullptr, MS_BIND, nullptr) == 0;
    const int bindError = errno;
    unlink(path);
    errno = bindError;
    if (!bound)
        return Failed("bind /etc/resolv.conf");
    udp_ = DeafSocket(SOCK_DGRAM);
    tcp_ = DeafSocket(SOCK_STREAM);
    if (udp_ < 0 || tcp_ < 0)
        return Failed("port 53");
    return {};
}

} // namespace bvlc::test
