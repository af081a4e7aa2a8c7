#pragma once

#include "support/loopback_server.h"
#include "support/test_certificate.h"

#include <array>
#include <chrono>
#include <cstdint>
#include <deque>
#include <map>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace bvlc::test {

// MEGA's side of the keys, done here with OpenSSL directly so that the code under test is checked
// against an encryption it did not make.
using MegaKey16 = std::array<std::uint8_t, 16>;
using MegaKey32 = std::array<std::uint8_t, 32>;
std::string base64UrlEncode(const std::uint8_t* bytes, std::size_t size);
template <std::size_t N> std::string base64UrlEncode(const std::array<std::uint8_t, N>& bytes) {
    return base64UrlEncode(bytes.data(), bytes.size());
}
// The AES key of a 32-byte file key: its halves XORed.
MegaKey16 foldFileKey(const MegaKey32& fileKey);
// "MEGA" + attributesJson, padded with NULs to whole blocks, AES-128-CBC with a zero IV, base64url.
std::string encryptAttributes(std::string_view attributesJson, const MegaKey16& key);
// A node key enciphered block by block (AES-128-ECB), base64url.
std::string encryptNodeKey(const std::uint8_t* key, std::size_t size, const MegaKey16& folderKey);

// A MEGA API on a TLS loopback server. File commands are answered per command from a table keyed
// by file id (an unknown id answers -9); a folder listing from a table keyed by the "n" parameter.
// Every request body is checked: it must be a JSON array of download-address commands, each
// with its id as a JSON string; one that is not is noted and answered -2.
class FakeMegaApi {
public:
    explicit FakeMegaApi(const TestCertificate& certificate);
    ~FakeMegaApi();
    FakeMegaApi(const FakeMegaApi&) = delete;
    FakeMegaApi& operator=(const FakeMegaApi&) = delete;

    // The answer element for the file, as JSON text.
    void setFile(const std::string& id, std::string element);
    // A live file: size, and attributes encrypted with the key.
    void setLiveFile(const std::string& id, std::int64_t size, std::string attributes);
    void setFolder(const std::string& id, std::string listing);
    // The next requests are answered with these texts instead (an HTTP status instead when the
    // text is a bare number of three digits prefixed by "HTTP ").
    void failNext(std::vector<std::string> answers);
    void setDelay(std::chrono::milliseconds delay) { m_delay = delay; }

    std::string url() const { return m_server.url("/cs"); }
    // The file ids of each request, in order; a folder request as "folder:<id>".
    std::vector<std::vector<std::string>> requests() const;
    std::vector<std::string> malformedBodies() const;

private:
    std::string answerFiles(const std::string& body);

    mutable std::mutex m_mutex;
    std::map<std::string, std::string> m_files;
    std::map<std::string, std::string> m_folders;
    std::deque<std::string> m_failures;
    std::vector<std::vector<std::string>> m_requests;
    std::vector<std::string> m_malformed;
    std::chrono::milliseconds m_delay{0};
    // Last, so that it stops (and its handlers end) before what they use goes.
    LoopbackServer m_server;
};

} // namespace bvlc::test
