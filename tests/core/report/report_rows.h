#pragma once

#include "core/check/link_item.h"
#include "core/check/verdict.h"

#include <chrono>
#include <vector>

namespace bvlc::test {

// One row of each kind a report must tell apart, from two files: OK with name and size, dead by a
// hoster's rule with a reason, a server error, a redirected OK, a time-out, a rate limit, and
// texts that markup would misread (| * _ < & " and a control character).
inline std::vector<LinkItem> reportRows() {
    std::vector<LinkItem> rows(8);
    rows[0].link = "https://files.example/f/movie.part1.rar";
    rows[0].result = 200;
    rows[0].fileName = "movie.part1.rar";
    rows[0].fileSize = 734003200;
    rows[0].source = {"links.txt", 1, 1, ""};

    rows[1].link = "https://files.example/f/movie.part2.rar";
    rows[1].result = 200;
    rows[1].decidedVerdict = LinkVerdict::Dead;
    rows[1].reason = "deleted";
    rows[1].evidence = "page says \"File <b>not</b> found\" & more";
    rows[1].hoster = "Example Files";
    rows[1].source = {"links.txt", 2, 5, ""};

    rows[2].link = "http://mirror.example/a|b*c_d";
    rows[2].result = 503;
    rows[2].evidence = "HTTP 503 Service Unavailable";
    rows[2].source = {"links.txt", 3, 1, ""};

    rows[3].link = "https://mirror.example/old";
    rows[3].result = 200;
    rows[3].fileName = "notes [draft] *v2*.txt";
    rows[3].fileSize = 512;
    rows[3].redirects = std::vector<RedirectHop>{{301, "https://mirror.example/new"}};
    rows[3].evidence = "301 \u2192 200, 1 redirect";
    rows[3].source = {"other.txt", 1, 1, ""};

    rows[4].link = "https://slow.example/x";
    rows[4].result = link_status::NoResponse;
    rows[4].cause = FailureCause::TimedOut;
    rows[4].source = {"other.txt", 2, 1, ""};

    rows[5].link = "https://busy.example/y";
    rows[5].result = 429;
    rows[5].cause = FailureCause::RateLimited;
    rows[5].reason = "rate-limited";
    rows[5].evidence = "host asked to wait 600 s";
    rows[5].source = {"other.txt", 3, 1, ""};

    rows[6].link = "https://files.example/f/clip.mp4";
    rows[6].result = 404;
    rows[6].evidence = "HTTP 404 Not Found\x01";
    rows[6].source = {"links.txt", 4, 1, ""};

    rows[7].link = "https://files.example/f/readme.txt";
    rows[7].result = 200;
    rows[7].fileSize = 1536;
    rows[7].source = {"links.txt", 5, 1, ""};
    return rows;
}

// 2026-12-16T13:41:24Z.
inline StoreTime reportTime() {
    return StoreTime(std::chrono::seconds(1797428484));
}

} // namespace bvlc::test
