#include "core/check/http/proxy_address.h"

#include <gtest/gtest.h>

#include <string>

namespace bvlc {
namespace {

// The bad forms are covered where the command line takes them; these are the forms a user means.
TEST(ProxyAddressTest, ProxiesAreKeptWholeForLibcurl) {
    for (const char* text : {
             "http://127.0.0.1:3128",
             "http://proxy.example:8080/",
             "http://user@proxy.example:8080",
             "http://user:p%40ss@proxy.example:8080",
             "socks5://127.0.0.1:1080",
             "socks5://user:secret@[::1]:1080",
         }) {
        SCOPED_TRACE(text);
        EXPECT_EQ(parseProxyAddress(text), std::string(text));
    }
}

TEST(ProxyAddressTest, OtherAddressesAreNoProxy) {
    for (const char* text :
         {"", "proxy.example:8080", "socks4://h:1080", "https://h:443", "http://h", "http://:8080",
          "http://h:8080/x", "http://h:8080?q", "http://h:8080#f", "http://h:99999"}) {
        SCOPED_TRACE(text);
        EXPECT_EQ(parseProxyAddress(text), std::nullopt);
    }
}

// A user and a password may hold any character: each goes in percent-encoded, so that libcurl
// reads back exactly what was typed.
TEST(ProxyAddressTest, PartsMakeAnAddressWithUserAndPasswordEncoded) {
    struct Case {
        ProxyServer server;
        std::optional<std::string> address;
    };
    const Case cases[] = {
        {{"http", "127.0.0.1", 3128, "", ""}, "http://127.0.0.1:3128/"},
        {{"http", "proxy.example", 8080, "", "ignored without a user"}, "http://proxy.example:8080/"},
        {{"socks5", "::1", 1080, "user", ""}, "socks5://user@[::1]:1080/"},
        {{"socks5", "[::1]", 1080, "user", "pw"}, "socks5://user:pw@[::1]:1080/"},
        {{"http", "h", 1, "d\\u@x", "p@ss:w/rd%"}, "http://d%5cu%40x:p%40ss%3aw%2frd%25@h:1/"},
        {{"http", "", 8080, "", ""}, std::nullopt},
        {{"http", "h", 0, "", ""}, std::nullopt},
        {{"http", "h", 65536, "", ""}, std::nullopt},
        {{"ftp", "h", 21, "", ""}, std::nullopt},
        {{"http", "bad host", 8080, "", ""}, std::nullopt},
        {{"http", "h/x", 8080, "", ""}, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.server.scheme) + " " + std::string(c.server.host));
        EXPECT_EQ(proxyAddressOf(c.server), c.address);
    }
}

} // namespace
} // namespace bvlc
