#include "support/fake_file_host.h"

#include <zlib.h>

#include <stdexcept>
#include <vector>

namespace bvlc::test {

namespace {

constexpr std::size_t ChunkBytes = 64 * 1024;

std::string downloadPage(std::string_view name, std::string_view size) {
    return "<html><head><title>Download</title></head><body><h1 class=\"name\">" + std::string(name) +
           "</h1><p>Size: " + std::string(size) + "</p><a href=\"/get\">Download</a></body></html>";
}

std::string page(std::string_view title, std::string_view text) {
    return "<html><head><title>" + std::string(title) + "</title></head><body><p>" + std::string(text) +
           "</p></body></html>";
}

// bytes of 'a', gzip-compressed.
std::string gzipOfRepeats(std::size_t bytes) {
    z_stream stream{};
    constexpr int GzipWindow = 15 + 16;
    if (deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, GzipWindow, 9, Z_DEFAULT_STRATEGY) != Z_OK)
        throw std::runtime_error("zlib cannot start");
    const std::vector<unsigned char> input(ChunkBytes, 'a');
    std::vector<unsigned char> output(ChunkBytes);
    std::string compressed;
    for (std::size_t left = bytes;;) {
        const std::size_t now = std::min(left, ChunkBytes);
        left -= now;
        stream.next_in = const_cast<unsigned char*>(input.data());
        stream.avail_in = static_cast<uInt>(now);
        const int flush = left == 0 ? Z_FINISH : Z_NO_FLUSH;
        int status = Z_OK;
        do {
            stream.next_out = output.data();
            stream.avail_out = static_cast<uInt>(output.size());
            status = deflate(&stream, flush);
            compressed.append(reinterpret_cast<const char*>(output.data()), output.size() - stream.avail_out);
        } while (stream.avail_out == 0);
        if (flush == Z_FINISH && status == Z_STREAM_END)
            break;
    }
    deflateEnd(&stream);
    return compressed;
}

// Made once per process, and only when asked for: packing it takes a while.
const std::string& bomb() {
    static const std::string Packed = gzipOfRepeats(FakeFileHost::BombBytes);
    return Packed;
}

} // namespace

FakeFileHost::FakeFileHost() {
    httplib::Server& http = m_server.server();
    http.set_pre_routing_handler([this](const httplib::Request&, httplib::Response&) {
        ++m_requests;
        return httplib::Server::HandlerResponse::Unhandled;
    });
    const auto html = [&http](const std::string& path, int status, std::string body) {
        http.Get(path, [status, body](const httplib::Request&, httplib::Response& response) {
            response.status = status;
            response.set_content(body, "text/html; charset=utf-8");
        });
    };
    html("/file/alive", 200, downloadPage("holiday-video.mkv", "1.5 GB"));
    html("/file/deleted", 200, page("Fake Files", "Sorry, this file has been deleted by its owner."));
    html("/file/abuse", 200, page("Fake Files", "This file was taken down after a DMCA notice."));
    html("/file/premium", 200, page("Fake Files", "This file is for premium users only."));
    html("/file/maintenance", 200, page("Fake Files", "We are down for maintenance. Please come back soon."));
    html("/error", 200, page("Error", "Something went wrong."));
    html("/file/gone", 410, page("Gone", "Gone."));
    html("/file/unknown", 200, page("Fake Files", "Welcome to our new design!"));
    html("/file/latin1", 200, downloadPage("caf\xE9-cr\xE8me.zip", "734 MiB"));
    html("/file/long-name", 200, downloadPage(std::string(10 * 1024 * 1024, 'n'), "1,2 GB"));
    html("/files/movie.mkv", 200, page("File not found - Plain Host", "We looked everywhere."));
    html("/files/setup.zip", 200, page("Download setup.zip - Plain Host", "Your download starts soon."));
    http.Get("/api/file", [](const httplib::Request& request, httplib::Response& response) {
        const std::string id = request.get_param_value("id");
        response.set_content(id == "alive1" ? R"j({"status":"online","name":"clip.mp4","size":"1234567"})j"
                                            : R"j({"status":"offline"})j",
                             "application/json");
    });
    http.Get("/file/moved", [](const httplib::Request&, httplib::Response& response) {
        response.set_redirect("/error?code=404");
    });
    http.Get("/file/cookie", [](const httplib::Request&, httplib::Response& response) {
        response.set_header("Set-Cookie", "fnf=deleted; path=/");
        response.set_content(downloadPage("stale.zip", "1 KB"), "text/html");
    });
    http.Get("/file/challenge", [](const httplib::Request&, httplib::Response& response) {
        response.status = 403;
        response.set_header("cf-mitigated", "challenge");
        response.set_content(page("Just a moment...", "Checking your browser."), "text/html");
    });
    http.Get("/download/report", [](const httplib::Request&, httplib::Response& response) {
        response.set_header("Content-Disposition", "attachment; filename=\"report.pdf\"; "
                                                   "filename*=UTF-8''r%C3%A9sum%C3%A9%202026.pdf");
        response.set_content(std::string(4096, 'x'), "application/pdf");
    });
    // /file/huge answers a Range with just those bytes (206); /file/huge-whole ignores it, as
    // many hosts' pages do.
    http.Get("/file/huge", [this](const httplib::Request&, httplib::Response& response) {
        response.set_content_provider(HugePageBytes, "text/html", hugePageChunks());
    });
    http.Get("/file/huge-whole", [this](const httplib::Request& request, httplib::Response& response) {
        // httplib answers every Range on a body of known length; the server's own request object
        // is not const, only its view here.
        const_cast<httplib::Request&>(request).ranges.clear();
        response.set_content_provider(HugePageBytes, "text/html", hugePageChunks());
    });
    http.Get("/file/broken-zstd", [](const httplib::Request&, httplib::Response& response) {
        // A zstd frame's magic number, then bytes no decoder can read.
        response.set_header("Content-Encoding", "zstd");
        response.set_content(std::string("\x28\xB5\x2F\xFD", 4) + std::string(64, '\xFF'), "text/html");
    });
    http.Get("/file/bomb", [this](const httplib::Request&, httplib::Response& response) {
        response.set_header("Content-Encoding", "gzip");
        const std::string& packed = bomb();
        response.set_content_provider(
            packed.size(), "text/html",
            [this, &packed](std::size_t offset, std::size_t length, httplib::DataSink& sink) {
                const std::size_t now = std::min({length, ChunkBytes, packed.size() - offset});
                if (!sink.write(packed.data() + offset, now))
                    return false;
                m_bodyBytesSent += now;
                return true;
            });
    });
    m_server.start();
}

httplib::ContentProvider FakeFileHost::hugePageChunks() {
    return [this, start = downloadPage("huge.iso", "50 MB")](std::size_t offset, std::size_t length,
                                                             httplib::DataSink& sink) {
        std::string chunk(std::min(length, ChunkBytes), ' ');
        if (offset < start.size())
            chunk.replace(0, std::min(chunk.size(), start.size() - offset),
                          start.substr(offset, chunk.size()));
        if (!sink.write(chunk.data(), chunk.size()))
            return false;
        m_bodyBytesSent += chunk.size();
        return true;
    };
}

std::string FakeFileHost::ruleFile(std::size_t maxBytes) const {
    const auto sample = [this](std::string_view path, std::string_view verdict, std::string_view reason) {
        return "{ \"link\": \"" + url(path) + "\", \"then\": \"" + std::string(verdict) + "\"" +
               (reason.empty() ? std::string() : ", \"reason\": \"" + std::string(reason) + "\"") + " }";
    };
    return R"json({
  "format": 1,
  "hosters": [
    {
      "name": "Fake Files",
      "hosts": ["localhost"],
      "confirmed": "the tests' own pages",
      "check": { "request": "page", "max_bytes": )json" +
           std::to_string(maxBytes) + R"json( },
      "rules": [
        { "when": { "status": [404, 410] }, "then": "dead", "reason": "deleted" },
        { "when": { "final_url": "/error\\?code=" }, "then": "dead", "reason": "deleted" },
        { "when": { "body": "(?i)file (was|has been) (deleted|removed)" }, "then": "dead", "reason": "deleted" },
        { "when": { "body": "(?i)copyright|dmca" }, "then": "dead", "reason": "abuse" },
        { "when": { "header": "(?i)^set-cookie: fnf=deleted" }, "then": "dead", "reason": "deleted" },
        { "when": { "body": "(?i)premium users only" }, "then": "unavailable", "reason": "premium-only" },
        { "when": { "body": "(?i)maintenance" }, "then": "try later", "reason": "temporarily" },
        { "when": { "body": "<h1 class=\"name\">(?P<name>[^<]+)</h1>.*?Size: (?P<size>[0-9.,]+ ?[KMGT]?i?B)" }, "then": "ok" },
        { "when": { "header": "(?i)^content-disposition: attachment" }, "then": "ok" }
      ],
      "samples": [
        )json" +
           sample("/file/alive", "ok", "") + ",\n        " + sample("/file/deleted", "dead", "deleted") +
           ",\n        " + sample("/file/premium", "unavailable", "premium-only") + ",\n        " +
           sample("/file/unknown", "ok", "") + R"json(
      ]
    },
    {
      "name": "Fake API",
      "hosts": ["files.fake.example"],
      "check": { "request": "api", "url": ")json" +
           url("/api/file?id={id}") + R"json(", "id": "/f/([a-z0-9]+)" },
      "rules": [
        { "when": { "body": "\"status\":\"offline\"" }, "then": "dead", "reason": "deleted" },
        { "when": { "body": "\"name\":\"(?P<name>[^\"]+)\",\"size\":\"(?P<size>[0-9]+)\"" }, "then": "ok" }
      ]
    }
  ]
}
)json";
}

} // namespace bvlc::test
