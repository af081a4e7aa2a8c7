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

} // namespace
} // namespace bvlc
