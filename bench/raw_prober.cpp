// The floor for a run's own cost: libcurl's multi interface alone sends a HEAD to every link of a
// file, N at once, reusing its easy handles, and judges nothing.
// Usage: raw_prober LINK_FILE [N]; prints how many links were asked and how many were answered.
#include <curl/curl.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

namespace {

std::size_t discard(char*, std::size_t size, std::size_t count, void*) {
    return size * count;
}

void setUp(CURL* easy, const std::string& link) {
    curl_easy_setopt(easy, CURLOPT_URL, link.c_str());
    curl_easy_setopt(easy, CURLOPT_NOBODY, 1L);
    curl_easy_setopt(easy, CURLOPT_NOPROXY, "*");
    curl_easy_setopt(easy, CURLOPT_TIMEOUT, 10L);
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, discard);
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2)
        return 2;
    const long parallel = argc > 2 ? std::atol(argv[2]) : 50;
    std::vector<std::string> links;
    std::ifstream file(argv[1]);
    for (std::string line; std::getline(file, line);)
        if (!line.empty())
            links.push_back(line);
    curl_global_init(CURL_GLOBAL_DEFAULT);
    CURLM* multi = curl_multi_init();
    std::size_t next = 0;
    std::size_t answered = 0;
    for (long i = 0; i < parallel && next < links.size(); ++i) {
        CURL* easy = curl_easy_init();
        setUp(easy, links[next++]);
        curl_multi_add_handle(multi, easy);
    }
    int running = 1;
    while (running > 0) {
        curl_multi_perform(multi, &running);
        int queued = 0;
        while (CURLMsg* message = curl_multi_info_read(multi, &queued)) {
            if (message->msg != CURLMSG_DONE)
                continue;
            CURL* easy = message->easy_handle;
            answered += message->data.result == CURLE_OK ? 1 : 0;
            curl_multi_remove_handle(multi, easy);
            if (next < links.size()) {
                setUp(easy, links[next++]);
                curl_multi_add_handle(multi, easy);
                running = 1;
            } else {
                curl_easy_cleanup(easy);
            }
        }
        if (running > 0)
            curl_multi_poll(multi, nullptr, 0, 1000, nullptr);
    }
    curl_multi_cleanup(multi);
    curl_global_cleanup();
    std::printf("%zu asked, %zu answered\n", next, answered);
    return 0;
}
