#include "support/fake_availability_api.h"

namespace bvlc::test {

FakeAvailabilityApi::FakeAvailabilityApi() {
    httplib::Server& http = m_server.server();
    http.Get("/json", [this](const httplib::Request& request, httplib::Response& response) {
        const std::vector<std::string> ids = noteCall(request.get_param_value("ids"), ',');
        if (takeThrottledCall()) {
            response.status = 429;
            response.set_header("Retry-After", "1");
            response.set_content("slow down", "text/plain");
            return;
        }
        std::string entries;
        for (const std::string& id : ids) {
            std::lock_guard lock(m_mutex);
            const auto found = m_files.find(id);
            if (found == m_files.end())
                continue;
            entries += (entries.empty() ? "" : ",") + std::string("{\"id\":\"") + id + "\"," +
                       entryJson(id, found->second) + "}";
        }
        response.set_content("{\"files\":[" + entries + "]}", "application/json");
    });
    http.Get("/object", [this](const httplib::Request& request, httplib::Response& response) {
        std::string members;
        for (const std::string& id : noteCall(request.get_param_value("id"), ',')) {
            std::lock_guard lock(m_mutex);
            const auto found = m_files.find(id);
            if (found != m_files.end())
                members += "\"" + id + "\": {" + entryJson(id, found->second) + "}";
        }
        response.set_content("{\"result\": {\"files\": {" + members + "}}}", "application/json");
    });
    http.Post("/lines", [this](const httplib::Request& request, httplib::Response& response) {
        const std::string_view body = request.body;
        std::string lines = "# id|status|name|size\r\n";
        for (const std::string& id : noteCall(body.substr(body.starts_with("ids=") ? 4 : 0), ';')) {
            std::lock_guard lock(m_mutex);
            const auto found = m_files.find(id);
            if (found == m_files.end())
                continue;
            const File& file = found->second;
            lines += id +
                     (file.online ? "|online|" + file.name + "|" + std::to_string(file.size) : "|offline||") +
                     "\r\n";
        }
        response.set_content(lines, "text/plain");
    });
    http.Get("/garbled", [this](const httplib::Request& request, httplib::Response& response) {
        noteCall(request.get_param_value("ids"), ',');
        response.set_content("<html>Our API has moved.</html>", "text/html");
    });
    http.Get("/busy", [this](const httplib::Request& request, httplib::Response& response) {
        noteCall(request.get_param_value("ids"), ',');
        response.status = 500;
        response.set_content("try again later", "text/plain");
    });
    m_server.sendAnswersAtOnce();
    m_server.start();
}

void FakeAvailabilityApi::throttleNextCalls(int calls) {
    std::lock_guard lock(m_mutex);
    m_throttledCalls = calls;
}

bool FakeAvailabilityApi::takeThrottledCall() {
    std::lock_guard lock(m_mutex);
    if (m_throttledCalls <= 0)
        return false;
    --m_throttledCalls;
    return true;
}

void FakeAvailabilityApi::setOnline(const std::string& id, const std::string& name, std::int64_t size) {
    std::lock_guard lock(m_mutex);
    m_files[id] = File{true, name, size};
}

void FakeAvailabilityApi::setOffline(const std::string& id) {
    std::lock_guard lock(m_mutex);
    m_files[id] = File{};
}

std::vector<std::vector<std::string>> FakeAvailabilityApi::calls() const {
    std::lock_guard lock(m_mutex);
    return m_calls;
}

std::vector<std::string> FakeAvailabilityApi::noteCall(std::string_view ids, char separator) {
    std::vector<std::string> split;
    while (!ids.empty()) {
        const std::size_t end = std::min(ids.find(separator), ids.size());
        split.emplace_back(ids.substr(0, end));
        ids.remove_prefix(std::min(end + 1, ids.size()));
    }
    std::lock_guard lock(m_mutex);
    m_calls.push_back(split);
    return split;
}

std::string FakeAvailabilityApi::entryJson(const std::string& /*id*/, const File& file) const {
    if (!file.online)
        return "\"status\":\"offline\"";
    return "\"status\":\"online\",\"name\":\"" + file.name + "\",\"size\":" + std::to_string(file.size);
}

std::string FakeAvailabilityApi::ruleFile() const {
    return R"json({
  "format": 1,
  "hosters": [
    {
      "name": "Batch API",
      "hosts": ["batch.fake.example"],
      "check": {
        "request": "api",
        "url": ")json" +
           url("/json?ids={ids}") + R"json(",
        "id": "/f/(?P<id>[A-Za-z0-9]+)",
        "max_batch": 2,
        "per_id": { "json": "$.files[*]", "id_field": "id" }
      },
      "rules": [
        { "when": { "status": "500-599" }, "then": "try later", "reason": "temporarily" },
        { "when": { "body": "\"status\":\"offline\"" }, "then": "dead", "reason": "deleted" },
        { "when": { "body": "\"status\":\"online\",\"name\":\"(?P<name>[^\"]+)\",\"size\":(?P<size>[0-9]+)" }, "then": "ok" }
      ],
      "samples": [
        { "link": "http://batch.fake.example/f/up1", "then": "ok" },
        { "link": "http://batch.fake.example/f/gone1", "then": "dead", "reason": "deleted" },
        { "link": "http://batch.fake.example/f/up2", "then": "dead" }
      ]
    },
    {
      "name": "Object API",
      "hosts": ["one.fake.example"],
      "check": {
        "request": "api",
        "url": ")json" +
           url("/object?id={id}") + R"json(",
        "id": "/d/([A-Za-z0-9]+)",
        "per_id": { "json": "$.result.files.*" }
      },
      "rules": [
        { "when": { "body": "\"status\":\"offline\"" }, "then": "dead", "reason": "deleted" },
        { "when": { "body": "\"name\":\"(?P<name>[^\"]+)\",\"size\":(?P<size>[0-9]+)" }, "then": "ok" }
      ]
    },
    {
      "name": "Lines API",
      "hosts": ["lines.fake.example"],
      "check": {
        "request": "api",
        "method": "POST",
        "url": ")json" +
           url("/lines") + R"json(",
        "body": "ids={ids}",
        "separator": ";",
        "id": "/get/(?P<id>[A-Za-z0-9]+)",
        "max_batch": 3,
        "per_id": { "lines": "^(?P<id>[^|#]+)\\|" }
      },
      "rules": [
        { "when": { "body": "\\|offline\\|" }, "then": "dead", "reason": "deleted" },
        { "when": { "body": "\\|online\\|(?P<name>[^|]+)\\|(?P<size>[0-9]+)" }, "then": "ok" }
      ]
    }
  ]
}
)json";
}

} // namespace bvlc::test
