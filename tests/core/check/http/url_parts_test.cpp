#include "core/check/http/url_parts.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace bvlc {
namespace {

TEST(UrlPartsTest, HostOfLinks) {
    struct Case {
        const char* url;
        const char* host;
    };
    for (const Case& c : {
             Case{"https://Example.com/x", "Example.com"},
             Case{"HTTPS://Example.com/x", "Example.com"},
             Case{"http://user:secret@Files.Example.com:8080/a#frag", "Files.Example.com"},
             Case{"example.com/path?q=1", "example.com"},
             Case{"example.com:8080", "example.com"},
             Case{"http://[::1]:8080/x", "::1"},
             Case{"http://b\xC3\xBC"
                  "cher.example/x",
                  "b\xC3\xBC"
                  "cher.example"},
             Case{"https:\\\\example.com\\dir\\file", "example.com"},
             Case{"", ""},
             Case{"http://", ""},
             Case{"just some words", ""},
             Case{"http://exa mple.com/", ""},
             Case{"http://exa%7Fmple.com/", ""},
             Case{"http://exa%0Ample.com/", ""},
         }) {
        SCOPED_TRACE(c.url);
        EXPECT_EQ(getUrlHost(c.url), c.host);
        // The probe's one parse gives the same host and request address as the two functions.
        EXPECT_EQ(requestTarget(c.url).host, c.host);
        EXPECT_EQ(requestTarget(c.url).url, makeRequestUrl(c.url));
    }
}

// The quick read of a plain link gives what the full parse gives, in lower case; anything unusual
// takes the full parse.
TEST(UrlPartsTest, LowerHostOfPlainAndUnusualLinksIsTheParsersHost) {
    for (const char* url : {
             "https://Example.com/x",
             "HTTP://Files.Example.COM:8080/a?b#c",
             "http://a-b.example.org",
             "https://example.com:443",
             "http://example.com:65535/",
             "http://example.com:65536/",
             "http://example.com:/x",
             "http://example.com:8x/",
             "http://127.0.0.1:8080/x",
             "http://127.1/",
             "http://10.0.0.255/",
             "http://10.0.0.256/",
             "http://010.0.0.1/",
             "http://1.2.3.4.5/",
             "http://1.2.3/",
             "http://0.0.0.0/",
             "http://0x7f.1/",
             "http://cafe/",
             "http://host.beef/",
             "http://host.xn--p1ai/x",
             "http://user@example.com/",
             "http://example..com/",
             "http://.example.com/",
             "http://example.com./",
             "http://exa_mple.com/",
             "http://[::1]:8080/x",
             "http://b\xC3\xBC"
             "cher.example/x",
             "https:\\\\example.com\\dir",
             "http://example.com/a\nb",
             "http://example.com/a b",
             "example.com/path",
             "ftp://example.com/",
             "http://",
             "",
             "http://-x.example/",
         }) {
        SCOPED_TRACE(url);
        std::string expected = getUrlHost(url);
        std::transform(expected.begin(), expected.end(), expected.begin(),
                       [](char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; });
        EXPECT_EQ(getLowerUrlHost(url), expected);
    }
}

TEST(UrlPartsTest, PathAndParamsNeverCarryTheFragment) {
    struct Case {
        const char* url;
        const char* path;
    };
    for (const Case& c : {
             Case{"http://example.com", "/"},
             Case{"http://example.com/", "/"},
             Case{"http://example.com/dir/file.zip?a=1&b=2#part", "/dir/file.zip?a=1&b=2"},
             Case{"http://example.com?only=query", "/?only=query"},
             Case{"http://example.com/file#frag?notquery", "/file"},
             Case{"example.com\\dir\\file?x=\\y#\\z", "/dir/file?x=\\y"},
             Case{"not a url", ""},
         }) {
        SCOPED_TRACE(c.url);
        EXPECT_EQ(getUrlPathAndParams(c.url), c.path);
    }
}

TEST(UrlPartsTest, RequestUrlKeepsSchemeAndPortAndUsesAsciiHosts) {
    struct Case {
        const char* url;
        const char* request;
    };
    for (const Case& c : {
             Case{"HTTPS://Example.com:8443/x?y#z", "https://Example.com:8443/x?y"},
             Case{"example.com/a", "http://example.com/a"},
             Case{"http://b\xC3\xBC"
                  "cher.example/x",
                  "http://xn--bcher-kva.example/x"},
             Case{"http://B\xC3\x9C"
                  "CHER.example/",
                  "http://xn--bcher-kva.example/"},
             Case{"http://example.com/my file.zip?name=a b#frag x",
                  "http://example.com/my%20file.zip?name=a%20b"},
             Case{"http://example.com/\xC3\xBC\"<x>", "http://example.com/%C3%BC%22%3Cx%3E"},
             Case{"http://example.com/a%20b", "http://example.com/a%20b"},
             Case{"http://example.com/a\nb", ""},
             Case{"http://example.com/a\x7F", ""},
             Case{"/.%7FFFFF/FF:F/", ""},
             Case{"http://", ""},
             Case{"", ""},
         }) {
        SCOPED_TRACE(c.url);
        EXPECT_EQ(makeRequestUrl(c.url), c.request);
        EXPECT_EQ(requestTarget(c.url).host, getUrlHost(c.url));
    }
}

} // namespace
} // namespace bvlc
