// MEGA links in batches: a check run over 1000 MEGA file links against a fake MEGA API on a TLS
// loopback server that answers each request after 50 ms (--jobs 8 --per-host 4), and the names of
// 1000 files deciphered from their attributes; then how long a folder listing takes to read by its
// size (where the engine's thread stops reading listings itself), and the 400 000 nodes under a
// parent loop.
// Usage: mega_bench [link count, default 1000] [API delay in ms, default 50]

#include "bench_timing.h"
#include "core/check/mega/mega_batch.h"
#include "core/check/mega/mega_folder.h"
#include "core/check/run/check_engine.h"
#include "core/check/run/curl_probe_engine.h"
#include "support/fake_mega_api.h"
#include "support/test_certificate.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <numeric>
#include <string>
#include <utility>
#include <vector>

namespace {

using bench::Clock;
using bench::dropProxyVariables;
using bench::seconds;

std::string listingOf(int files, bool loop) {
    std::string listing = R"([{"f":[{"h":"Root0000","p":"Owner000","t":1,"a":"x","k":"y"})";
    if (loop)
        listing += R"(,{"h":"LoopA001","p":"LoopB002","t":1},{"h":"LoopB002","p":"LoopA001","t":1})";
    const std::string parent = loop ? "LoopA001" : "Root0000";
    for (int i = 0; i < files; ++i)
        listing += R"(,{"h":"F)" + std::to_string(i) + R"(","p":")" + parent + R"(","t":0,"s":10})";
    return listing + "]}]";
}

// The best of several readings, in milliseconds.
void timeListings() {
    const bvlc::MegaLink folder =
        bvlc::parseMegaLink("https://mega.nz/folder/Fold1234#AAAAAAAAAAAAAAAAAAAAAA");
    for (const auto& [files, loop] :
         {std::pair{100, false}, std::pair{1000, false}, std::pair{1600, false}, std::pair{10000, false},
          std::pair{100000, false}, std::pair{400000, true}}) {
        const std::string listing = listingOf(files, loop);
        double best = 1e9;
        for (int run = 0; run < (files > 10000 ? 3 : 20); ++run) {
            const auto start = Clock::now();
            const bvlc::ProbeResult result = bvlc::megaFolderResult(listing, folder);
            best = std::min(best, seconds(Clock::now() - start));
            if (result.status != 200)
                std::printf("unexpected: %s\n", result.evidence.c_str());
        }
        std::printf("folder listing of %d files%s, %zu KiB: read in %.3f ms%s\n", files,
                    loop ? " under a parent loop" : "", listing.size() / 1024, best * 1000.0,
                    listing.size() <= bvlc::MegaFolderInlineAnswerSize ? " (on the engine's thread)" : "");
    }
}

} // namespace

int main(int argc, char** argv) {
    const int count = argc > 1 ? std::atoi(argv[1]) : 1000;
    const int delayMs = argc > 2 ? std::atoi(argv[2]) : 50;
    dropProxyVariables();
    bvlc::test::TestCertificate certificate;
    bvlc::test::FakeMegaApi api(certificate);
    api.setDelay(std::chrono::milliseconds(delayMs));
    setenv("CURL_CA_BUNDLE", certificate.pemFile().c_str(), 1);
    setenv("BVLC_MEGA_API_URL", api.url().c_str(), 1);
    setenv("BVLC_MEGA_DOWNLOAD_DOMAIN", "userstorage.mega.test", 1);

    bvlc::test::MegaKey32 fileKey{};
    std::iota(fileKey.begin(), fileKey.end(), std::uint8_t{1});
    const std::string key = bvlc::test::base64UrlEncode(fileKey);
    const bvlc::test::MegaKey16 aesKey = bvlc::test::foldFileKey(fileKey);
    std::vector<bvlc::LinkItem> rows;
    std::vector<std::string> attributes;
    for (int i = 0; i < count; ++i) {
        const std::string id = "File" + std::to_string(100000 + i);
        attributes.push_back(bvlc::test::encryptAttributes(
            nlohmann::json{{"n", "holiday video part " + std::to_string(i) + ".mp4"}}.dump(), aesKey));
        api.setLiveFile(id, 1000 + i, attributes.back());
        bvlc::LinkItem row;
        row.link = "https://mega.nz/file/" + id + "#" + key;
        rows.push_back(std::move(row));
    }

    bvlc::CheckOptions options;
    options.jobs = 8;
    options.perHost = 4;
    bvlc::CheckObserver quiet;
    const auto services = bvlc::defaultProbeServices(std::make_shared<bvlc::CurlProbeEngine>());
    bvlc::CheckRun run(rows, options, quiet, services);
    const auto start = Clock::now();
    run.runToEnd();
    const double wall = seconds(Clock::now() - start);
    int named = 0;
    for (const bvlc::LinkItem& row : run.rows())
        named += row.result == 200 && !row.fileName.empty() ? 1 : 0;
    std::printf("%d MEGA links, API answering after %d ms, --jobs 8 --per-host 4: %zu API requests, %.3f s "
                "wall, %d of %d OK with a name\n",
                count, delayMs, api.requests().size(), wall, named, count);

    bvlc::MegaLink link{bvlc::MegaLinkKind::File, "x", key, {}};
    bvlc::MegaFileAnswer answer;
    answer.kind = bvlc::MegaFileAnswer::Kind::File;
    std::size_t nameBytes = 0;
    const auto decryptStart = Clock::now();
    for (const std::string& text : attributes) {
        answer.attributes = text;
        nameBytes += bvlc::megaFileResult(answer, link).fileName.size();
    }
    const double decrypt = seconds(Clock::now() - decryptStart);
    std::printf("%zu names deciphered (%zu bytes of names): %.2f ms\n", attributes.size(), nameBytes,
                decrypt * 1000.0);
    timeListings();
    return named == count ? 0 : 1;
}
