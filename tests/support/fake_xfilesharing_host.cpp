#include "support/fake_xfilesharing_host.h"

namespace bvlc::test {

namespace {

constexpr std::size_t CodeLength = 12;

// The code a line of the list names: the 12 characters after the last slash of its path.
std::string codeOfLine(std::string_view line) {
    const std::size_t scheme = line.find("://");
    const std::size_t path = line.find('/', scheme == std::string_view::npos ? 0 : scheme + 3);
    if (path == std::string_view::npos)
        return {};
    return std::string(line.substr(path + 1, CodeLength));
}

const char* const PageHead = "<!DOCTYPE html><html><head><title>Download File</title></head><body>"
                             "<div class=\"menu\"><a href=\"/?op=checkfiles\">Link Checker</a> | "
                             "<a href=\"/?op=report_file\">Report abuse / DMCA</a></div>";

} // namespace

FakeXFileSharingHost::FakeXFileSharingHost() {
    httplib::Server& http = m_server.server();
    http.Post("/", [this](const httplib::Request& request, httplib::Response& response) {
        if (request.get_param_value("op") != "checkfiles")
            return;
        const std::string table = checkTable(request.get_param_value("list"));
        std::chrono::milliseconds delay{0};
        {
            std::lock_guard lock(m_mutex);
            delay = m_checkDelay;
        }
        if (delay.count() > 0)
            m_server.hold(delay);
        std::lock_guard lock(m_mutex);
        if (m_checkerOff) {
            response.status = 404;
            response.set_content(std::string(PageHead) + "<h2>Page not found</h2></body></html>",
                                 "text/html");
            return;
        }
        response.set_content(table, "text/html");
    });
    http.Get(R"(/([a-z0-9]{12})(?:/.*)?)",
             [this](const httplib::Request& request, httplib::Response& response) {
                 response.set_content(filePage(request.matches[1]), "text/html");
             });
    m_server.sendAnswersAtOnce();
    m_server.start();
}

std::string FakeXFileSharingHost::checkTable(std::string_view list) {
    std::vector<std::string> codes;
    std::string rows;
    while (!list.empty()) {
        const std::size_t end = std::min(list.find('\n'), list.size());
        std::string_view line = list.substr(0, end);
        list.remove_prefix(std::min(end + 1, list.size()));
        if (line.ends_with('\r'))
            line.remove_suffix(1);
        const std::string code = codeOfLine(line);
        codes.push_back(code);
        std::lock_guard lock(m_mutex);
        const auto found = m_files.find(code);
        if (found != m_files.end() && found->second.state == State::Skipped)
            continue;
        const bool live = found != m_files.end() && found->second.state != State::Removed;
        rows += "<tr><td>" + std::string(line) + "</td>" +
                (live ? "<td style=\"color:green;\">Found</td><td>" + found->second.sizeText + "</td>"
                      : std::string("<td style=\"color:red;\">Not found!</td><td></td>")) +
                "</tr>\n";
    }
    std::lock_guard lock(m_mutex);
    m_checks.push_back(std::move(codes));
    return std::string(PageHead) +
           "<h2>Link Checker</h2><table class=\"tbl1\" cellpadding=\"2\">"
           "<tr><th>Link</th><th>Status</th><th>Size</th></tr>\n" +
           rows + "</table></body></html>";
}

std::string FakeXFileSharingHost::filePage(const std::string& code) {
    std::lock_guard lock(m_mutex);
    ++m_pageRequests;
    const auto found = m_files.find(code);
    std::string body = PageHead;
    if (found == m_files.end()) {
        body += "<div class=\"err\"><h2>File Not Found</h2>The file you were looking for could not be "
                "found, sorry for any inconvenience.</div>";
    } else if (found->second.state == State::Removed) {
        body += "<div class=\"err\">The file was removed by administrator</div>";
    } else if (found->second.state == State::PremiumOnly) {
        body += "<div class=\"err\">This file is available for Premium Users only.</div>";
    } else {
        body += "<form method=\"POST\"><input type=\"hidden\" name=\"op\" value=\"download1\">"
                "<input type=\"hidden\" name=\"id\" value=\"" +
                code + "\"><input type=\"hidden\" name=\"fname\" value=\"" + found->second.name +
                "\"><h2>Download File " + found->second.name + "</h2> <span>(" + found->second.sizeText +
                ")</span><input type=\"submit\" value=\"Free Download\"></form>";
    }
    return body + "</body></html>";
}

void FakeXFileSharingHost::setFound(const std::string& code, const std::string& name,
                                    const std::string& sizeText) {
    std::lock_guard lock(m_mutex);
    m_files[code] = File{State::Found, name, sizeText};
}

void FakeXFileSharingHost::setRemoved(const std::string& code) {
    std::lock_guard lock(m_mutex);
    m_files[code] = File{State::Removed, {}, {}};
}

void FakeXFileSharingHost::setPremiumOnly(const std::string& code, const std::string& name) {
    std::lock_guard lock(m_mutex);
    m_files[code] = File{State::PremiumOnly, name, {}};
}

void FakeXFileSharingHost::setSkipped(const std::string& code) {
    std::lock_guard lock(m_mutex);
    m_files[code] = File{State::Skipped, {}, {}};
}

void FakeXFileSharingHost::delayChecks(std::chrono::milliseconds delay) {
    std::lock_guard lock(m_mutex);
    m_checkDelay = delay;
}

void FakeXFileSharingHost::switchCheckerOff() {
    std::lock_guard lock(m_mutex);
    m_checkerOff = true;
}

std::vector<std::vector<std::string>> FakeXFileSharingHost::checks() const {
    std::lock_guard lock(m_mutex);
    return m_checks;
}

std::size_t FakeXFileSharingHost::pageRequests() const {
    std::lock_guard lock(m_mutex);
    return m_pageRequests;
}

std::string FakeXFileSharingHost::ruleFile(std::size_t maxBatch) {
    return R"({"format": 1, "hosters": [{"name": "Fake XFS", "family": "XFileSharing", "hosts": ["localhost"],
               "check": {"max_batch": )" +
           std::to_string(maxBatch) + "}}]}";
}

std::string FakeXFileSharingHost::pageRuleFile() {
    return R"({"format": 1, "hosters": [{"name": "Fake XFS pages", "family": "XFileSharing",
               "hosts": ["localhost"], "check": {"request": "page"}}]})";
}

} // namespace bvlc::test
