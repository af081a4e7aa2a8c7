// A loopback HTTP server for the check benchmark: every answer comes after a fixed delay.
//   /ok/N        200          /dead/N      404          /error/N     500
//   /redirect/N  302 to /ok/N /nohead/N    405 to HEAD, 200 to GET
//   /connections the connections that have sent a request so far (answered at once)
// Connections are kept for as many requests as a client sends, so that what a client opens is
// its own doing.
// Usage: bench_link_server DELAY_MS; prints the port it listens on, then serves until killed.
#include <httplib.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <utility>

int main(int argc, char** argv) {
    const int delayMs = argc > 1 ? std::atoi(argv[1]) : 50;
    const auto delay = std::chrono::milliseconds(delayMs);
    httplib::Server server;
    server.new_task_queue = [] { return new httplib::ThreadPool(256); }; // the server owns it
    server.set_keep_alive_max_count(1000000);
    // httplib writes an answer's head and body apart: with Nagle's rule on, a body on a reused
    // connection waits for the client's delayed acknowledgement of the head, about 40 ms.
    server.set_tcp_nodelay(true);
    std::mutex seenMutex;
    std::set<std::pair<std::string, int>> seen; // a connection is its client's address and port
    server.set_logger([&](const httplib::Request& request, const httplib::Response&) {
        const std::lock_guard lock(seenMutex);
        seen.emplace(request.remote_addr, request.remote_port);
    });
    server.Get("/connections", [&](const httplib::Request&, httplib::Response& response) {
        const std::lock_guard lock(seenMutex);
        response.set_content(std::to_string(seen.size()) + "\n", "text/plain");
    });
    auto answer = [delay](int status) {
        return [delay, status](const httplib::Request&, httplib::Response& response) {
            std::this_thread::sleep_for(delay);
            response.status = status;
            response.set_content("x", "text/plain");
        };
    };
    server.Get(R"(/ok/\d+)", answer(200));
    server.Get(R"(/dead/\d+)", answer(404));
    server.Get(R"(/error/\d+)", answer(500));
    server.Get(R"(/redirect/(\d+))", [delay](const httplib::Request& request, httplib::Response& response) {
        std::this_thread::sleep_for(delay);
        response.set_redirect("/ok/" + request.matches[1].str(), 302);
    });
    server.Get(R"(/nohead/\d+)", [delay](const httplib::Request& request, httplib::Response& response) {
        std::this_thread::sleep_for(delay);
        response.status = request.method == "HEAD" ? 405 : 200;
        response.set_content("x", "text/plain");
    });
    const int port = server.bind_to_any_port("127.0.0.1");
    if (port <= 0)
        return 1;
    std::printf("%d\n", port);
    std::fflush(stdout);
    return server.listen_after_bind() ? 0 : 1;
}
