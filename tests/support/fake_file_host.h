#pragma once

#include "support/loopback_server.h"

#include <atomic>
#include <cstddef>
#include <string>
#include <string_view>

namespace bvlc::test {

// A file host on 127.0.0.1 written for the rule tests, with the pages such hosts answer:
//   /file/alive        a download page with the file's name and size
//   /file/deleted      "File has been deleted" with status 200
//   /file/abuse        taken down after a DMCA notice
//   /file/premium      premium users only
//   /file/maintenance  down for maintenance
//   /file/moved        a redirect to /error?code=404, an error page with status 200
//   /file/gone         status 410
//   /file/cookie       status 200 with "Set-Cookie: fnf=deleted"
//   /file/challenge    a 403 bot check ("cf-mitigated: challenge")
//   /file/unknown      a page without any known signal
//   /file/latin1       a download page in ISO-8859-1
//   /file/long-name    a download page whose name runs for 10 MB
//   /file/huge         a 50 MB page, sent as far as the client reads; a Range gets just its bytes
//   /file/huge-whole   the same page from a server that ignores Range
//   /file/bomb         a gzip body of under 100 KB that unpacks to 64 MB
//   /api/file?id=ID    an availability API: "alive1" is online (clip.mp4, 1234567 bytes), others offline
//   /file/broken-zstd  a page sent as zstd that cannot be decoded
//   /download/report   a file sent with a Content-Disposition name (filename*) and its length
//   /files/movie.mkv   on a host without rules: an HTML page titled "File not found"
//   /files/setup.zip   the same with a landing page of a live file
// Each path answers HEAD as well as GET.
class FakeFileHost {
public:
    static constexpr std::size_t HugePageBytes = 50 * 1024 * 1024;
    static constexpr std::size_t BombBytes = 64 * 1024 * 1024;

    FakeFileHost();
    // On "localhost", the rule file's host: a hoster may not claim an IP literal.
    std::string url(std::string_view path) const { return m_server.urlWithHost("localhost", path); }
    int port() const { return m_server.port(); }
    // Bytes of page bodies put on the wire so far (/file/huge and /file/bomb).
    std::size_t bodyBytesSent() const { return m_bodyBytesSent.load(); }
    // Requests of any kind that reached the server so far.
    std::size_t pageRequests() const { return m_requests.load(); }

    // A rule file for this host ("Fake Files", hosts 127.0.0.1) with samples on its pages,
    // reading at most maxBytes of a page, and "Fake API" for links like
    // http://files.fake.example/f/ID, asked about through /api/file (the link is never requested).
    std::string ruleFile(std::size_t maxBytes = 65536) const;

private:
    // The huge page's bytes from offset on, counted in m_bodyBytesSent.
    httplib::ContentProvider hugePageChunks();

    std::atomic<std::size_t> m_requests{0}; // declared before the server so that it outlives its handlers
    LoopbackServer m_server;
    std::atomic<std::size_t> m_bodyBytesSent{0};
};

} // namespace bvlc::test
