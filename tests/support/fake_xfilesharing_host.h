#pragma once

#include "support/loopback_server.h"

#include <chrono>
#include <cstddef>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace bvlc::test {

// A file host on 127.0.0.1 that runs the XFileSharing script, as far as a link checker meets it:
//   POST /?op=checkfiles  op=checkfiles&process=Check+URLs&list=<links, one per line>: the mass
//                         checker's table, a row per link: "Found" with the size, or "Not found!"
//   GET  /<code>          the file page: the download form (name="fname") with the size, "File
//                         Not Found", "The file was removed by administrator", or a premium notice
// Codes are 12 letters and digits. It notes the codes of every mass check.
class FakeXFileSharingHost {
public:
    FakeXFileSharingHost();

    void setFound(const std::string& code, const std::string& name, const std::string& sizeText);
    void setRemoved(const std::string& code); // by the administrator; the checker says "Not found!"
    void setPremiumOnly(const std::string& code, const std::string& name);
    // The checker leaves this code out of its table, as it does for a line it cannot read.
    void setSkipped(const std::string& code);
    // The host switched its mass checker off: the POST gets its 404 page.
    void switchCheckerOff();
    // Each mass check answers after this long, as a host far away does (for benchmarks).
    void delayChecks(std::chrono::milliseconds delay);

    std::string link(std::string_view code) const {
        return m_server.urlWithHost("localhost", "/" + std::string(code));
    }
    std::string origin() const { return m_server.urlWithHost("localhost", ""); }
    // The codes each mass check asked about, call by call.
    std::vector<std::vector<std::string>> checks() const;
    std::size_t pageRequests() const;

    // A rule file with one member of the built-in family "XFileSharing" for this host (hosts
    // localhost, as a hoster may not claim an IP literal): "Fake XFS", asking its mass checker at most
    // `maxBatch` links per call, or, with pages, "Fake XFS pages", reading each file page.
    static std::string ruleFile(std::size_t maxBatch);
    static std::string pageRuleFile();

private:
    enum class State { Found, Removed, PremiumOnly, Skipped };
    struct File {
        State state = State::Found;
        std::string name;
        std::string sizeText;
    };

    std::string checkTable(std::string_view list);
    std::string filePage(const std::string& code);

    LoopbackServer m_server;
    mutable std::mutex m_mutex;
    std::map<std::string, File> m_files;
    std::vector<std::vector<std::string>> m_checks;
    std::size_t m_pageRequests = 0;
    bool m_checkerOff = false;
    std::chrono::milliseconds m_checkDelay{0};
};

} // namespace bvlc::test
