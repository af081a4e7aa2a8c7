#include "core/log/redact.h"

#include <gtest/gtest.h>

namespace bvlc {
namespace {

TEST(RedactUrlPassword, HidesOnlyThePassword) {
    const std::pair<std::string, std::string> cases[] = {
        {"https://ann:secret@example.com/file", "https://ann:***@example.com/file"},
        {"http://ann:secret@example.com", "http://ann:***@example.com"},
        {"https://ann:secret@example.com:8443/a?b=c#d", "https://ann:***@example.com:8443/a?b=c#d"},
        {"https://ann:p@ss:w0rd@example.com/", "https://ann:***@example.com/"},
        {"https://:secret@example.com/", "https://:***@example.com/"},
        {"HTTPS://Ann:Secret@Example.com/", "HTTPS://Ann:***@Example.com/"},
        {"https://ann:secret@example.com\\path", "https://ann:***@example.com\\path"},
        {"ftp://u:pw@host/", "ftp://u:***@host/"},
        // nothing to hide
        {"https://ann@example.com/", "https://ann@example.com/"},
        {"https://ann:@example.com/", "https://ann:@example.com/"},
        {"https://example.com/", "https://example.com/"},
        {"https://example.com:8080/a@b:c", "https://example.com:8080/a@b:c"},
        {"https://example.com/?next=http://u:p@x/", "https://example.com/?next=http://u:p@x/"},
        {"https://example.com/#u:p@x", "https://example.com/#u:p@x"},
        {"mailto:ann:secret@example.com", "mailto:ann:secret@example.com"},
        {"://u:p@host", "://u:p@host"},
        {"", ""},
        {"not a url", "not a url"},
    };
    for (const auto& [url, expected] : cases) {
        EXPECT_EQ(redactUrlPassword(url), expected) << url;
    }
}

} // namespace
} // namespace bvlc
