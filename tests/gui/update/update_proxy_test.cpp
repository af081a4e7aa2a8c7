/*
 * Switches the stored proxy setting from HTTP to SOCKS5 to none and downloads the same address
 * after each change. The request logs of two proxies and of the site tell which way each download
 * went.
 */
#include "core/settings/proxy_setting.h"
#include "gui/ui/update_check_settings.h"
#include "support/network_isolation.h"
#include "support/raw_server.h"
#include "support/recording_proxy.h"
#include "support/socks5_recording_proxy.h"

#include <gtest/gtest.h>

namespace bvlc::test {
namespace {

// The update download goes the way Preferences chose, as the window's checks do.
TEST(UpdateProxyTest, TheUpdateDownloadGoesThroughThePreferencesProxy) {
    NetworkTestEnvironment env;
    RawServer site{"HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\n\r\n"};
    RecordingProxy proxy;
    Socks5RecordingProxy socks;
    DataBlock block;
    const std::string url = site.url("/LCupdates.cdb");
    // The settings are built anew for each download, after the proxy setting was written.
    const auto download = [&block, &url] {
        return defaultUpdateCheckSettings(
                   {}, 0, block, [] { return false; }, [] { return 0; })
            .download(url, {});
    };

    ASSERT_TRUE(writeProxySetting({ProxyMode::Http, "127.0.0.1", proxy.port(), ""}));
    // Status 0 means that no HTTP answer came back; the proof is in the proxy's log.
    EXPECT_EQ(download().status, 0);
    ASSERT_EQ(proxy.requestLines().size(), 1u);
    EXPECT_EQ(proxy.requestLines().front(), "GET " + url + " HTTP/1.1");

    ASSERT_TRUE(writeProxySetting({ProxyMode::Socks5, "127.0.0.1", socks.port(), ""}));
    EXPECT_EQ(download().status, 0);
    EXPECT_EQ(socks.requests().size(), 1u);

    // Stored address and http_proxy both name the HTTP proxy, yet its count must stay at 1.
    ASSERT_TRUE(writeProxySetting({ProxyMode::None, "127.0.0.1", proxy.port(), ""}));
    env.set("http_proxy", proxy.url());
    EXPECT_NE(download().status, 0); // the site itself answers 404
    EXPECT_EQ(site.requests().size(), 1u);
    EXPECT_EQ(proxy.requestLines().size(), 1u);
}

} // namespace
} // namespace bvlc::test
