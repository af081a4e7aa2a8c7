#include "support/private_network.h"

#include "support/child_process.h"

#include <arpa/inet.h>
#include <net/if.h>
#include <netinet/in.h>
#include <sched.h>
#include <sys/ioctl.h>
#include <sys/mount.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <optional>

namespace bvlc::test {

namespace {

constexpr int NoNamespaces = 77;

std::string failed(const std::string& what) {
    return what + ": " + std::strerror(errno);
}

std::string setFlagsUp(int control, const char* name) {
    ifreq request{};
    std::strncpy(request.ifr_name, name, IFNAMSIZ - 1);
    if (ioctl(control, SIOCGIFFLAGS, &request) != 0)
        return failed(std::string("flags of ") + name);
    request.ifr_flags = static_cast<short>(request.ifr_flags | IFF_UP | IFF_RUNNING);
    if (ioctl(control, SIOCSIFFLAGS, &request) != 0)
        return failed(std::string("up ") + name);
    return {};
}

std::string enterNamespaces() {
    if (unshare(CLONE_NEWNET | CLONE_NEWNS) != 0)
        return failed("unshare");
    if (mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
        return failed("private mounts");
    const int control = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (control < 0)
        return failed("socket");
    const std::string failure = setFlagsUp(control, "lo");
    close(control);
    return failure;
}

void send(int fd, const std::string& text) {
    for (std::size_t sent = 0; sent < text.size();) {
        const ssize_t n = write(fd, text.data() + sent, text.size() - sent);
        if (n <= 0)
            return;
        sent += static_cast<std::size_t>(n);
    }
}

} // namespace

IsolatedRun runInPrivateNetwork(const std::function<std::string()>& body) {
    int ends[2];
    if (pipe(ends) != 0)
        return {false, failed("pipe")};
    std::optional<int> status;
    {
        ChildProcess child([&] {
            close(ends[0]);
            if (const std::string failure = enterNamespaces(); !failure.empty()) {
                send(ends[1], failure);
                return NoNamespaces;
            }
            const std::string fault = body();
            send(ends[1], fault);
            return fault.empty() ? 0 : 1;
        });
        close(ends[1]);
        status = child.wait(std::chrono::seconds(60));
    }
    std::string message;
    char buffer[512];
    for (ssize_t got = 0; (got = read(ends[0], buffer, sizeof buffer)) > 0;)
        message.append(buffer, static_cast<std::size_t>(got));
    close(ends[0]);
    if (status == NoNamespaces)
        return {true, message};
    if (status != 0 && message.empty())
        message =
            status ? "the child ended with status " + std::to_string(*status) : "the child hung or crashed";
    return {false, message};
}

std::string addLoopbackAddress(const std::string& address) {
    static int aliases = 0;
    const std::string name = "lo:" + std::to_string(++aliases);
    ifreq request{};
    std::strncpy(request.ifr_name, name.c_str(), IFNAMSIZ - 1);
    auto* ipv4 = reinterpret_cast<sockaddr_in*>(&request.ifr_addr);
    ipv4->sin_family = AF_INET;
    if (inet_pton(AF_INET, address.c_str(), &ipv4->sin_addr) != 1)
        return "not an IPv4 address: " + address;
    const int control = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (control < 0)
        return failed("socket");
    std::string failure;
    if (ioctl(control, SIOCSIFADDR, &request) != 0)
        failure = failed("address " + address);
    else
        failure = setFlagsUp(control, name.c_str());
    close(control);
    return failure;
}

} // namespace bvlc::test
