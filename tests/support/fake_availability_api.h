#pragma once

#include "support/loopback_server.h"

#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace bvlc::test {

// A public availability API on 127.0.0.1, as file hosts offer them, in three shapes:
//   GET  /json?ids=a,b   {"files":[{"id":"a","status":"online","name":"x.zip","size":12},...]}
//   GET  /object?id=a    {"result":{"files":{"a":{"status":"offline"}}}}
//   POST /lines          body "ids=a;b": a line "a|online|x.zip|12" per id
// and two that fail: GET /garbled (200, not JSON) and GET /busy (500, "try again later").
// /json can be told to throttle its next calls.
// An id it was not told about is left out of its answers. It notes the ids of every call.
class FakeAvailabilityApi {
public:
    FakeAvailabilityApi();

    void setOnline(const std::string& id, const std::string& name, std::int64_t size);
    void setOffline(const std::string& id);
    // The next `calls` calls of /json are answered 429 with "Retry-After: 1" (and noted).
    void throttleNextCalls(int calls);

    std::string url(std::string_view path) const { return m_server.url(path); }
    // The ids each call asked about, call by call.
    std::vector<std::vector<std::string>> calls() const;

    // A rule file with a hoster for each shape: "Batch API" (links http://batch.fake.example/f/ID,
    // two ids per call), "Object API" (http://one.fake.example/d/ID, one id per call) and "Lines
    // API" (http://lines.fake.example/get/ID, three ids per call), each with a sample per verdict.
    // The links are never requested: only the API is.
    std::string ruleFile() const;

private:
    struct File {
        bool online = false;
        std::string name;
        std::int64_t size = 0;
    };

    bool takeThrottledCall();
    std::vector<std::string> noteCall(std::string_view ids, char separator);
    std::string entryJson(const std::string& id, const File& file) const;

    LoopbackServer m_server;
    mutable std::mutex m_mutex;
    std::map<std::string, File> m_files;
    std::vector<std::vector<std::string>> m_calls;
    int m_throttledCalls = 0;
};

} // namespace bvlc::test
