// Sequential probes of many links on a loopback server: inetProbe against the curl tool reading
// the same links from one config file (`curl -s -I -K list`), measured in the same run.
// Usage: probe_bench [link count, default 1000]

#include "bench_timing.h"
#include "core/check/probe/inet.h"
#include "support/loopback_server.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

using bench::Clock;
using bench::dropProxyVariables;
using bench::seconds;

double probeRate(const std::vector<std::string>& links, int& failures) {
    failures = 0;
    const auto start = Clock::now();
    for (const auto& link : links) {
        failures += bvlc::inetProbe(link).status == 200 ? 0 : 1;
    }
    return static_cast<double>(links.size()) / seconds(Clock::now() - start);
}

double curlToolRate(const std::vector<std::string>& links, int& exitCode) {
    const auto list =
        std::filesystem::temp_directory_path() / ("bvlc-probe-bench-" + std::to_string(getpid()));
    {
        std::ofstream file(list);
        for (const auto& link : links) {
            file << "url = \"" << link << "\"\n";
        }
    }
    const std::string command = "curl -s -I -K '" + list.string() + "' > /dev/null";
    const auto start = Clock::now();
    exitCode = std::system(command.c_str());
    const auto elapsed = Clock::now() - start;
    std::filesystem::remove(list);
    return static_cast<double>(links.size()) / seconds(elapsed);
}

} // namespace

int main(int argc, char** argv) {
    const int count = argc > 1 ? std::atoi(argv[1]) : 1000;
    dropProxyVariables();
    bvlc::initNetwork();

    bvlc::test::LoopbackServer server;
    server.server().Get(R"(/file/(\d+))", [](const httplib::Request&, httplib::Response& response) {
        response.set_content("payload", "application/octet-stream");
    });
    server.start();

    std::vector<std::string> links;
    for (int i = 0; i < count; ++i) {
        links.push_back(server.url("/file/" + std::to_string(i)));
    }

    int warmUpFailures = 0;
    probeRate({links.begin(), links.begin() + std::min(count, 20)}, warmUpFailures);

    int failures = 0;
    const double ours = probeRate(links, failures);
    int curlExit = 0;
    const double curl = curlToolRate(links, curlExit);

    std::printf("links: %d\n", count);
    std::printf("InetProbe (one handle per request): %8.0f probes/s  (%d not 200)\n", ours, failures);
    std::printf("curl -s -I -K list (one process):   %8.0f probes/s  (exit %d)\n", curl, curlExit);
    std::printf("ratio: %.2f of curl's rate\n", ours / curl);
    return failures == 0 && curlExit == 0 ? 0 : 1;
}
