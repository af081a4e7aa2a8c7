#include "core/update/stored_proxy.h"

#include "core/settings/settings_table.h"
#include "support/temp_environment.h"

#include <gtest/gtest.h>

namespace bvlc {
namespace {

TEST(StoredProxyTest, EachChoiceBecomesWhatTheNetworkLayerTakes) {
    struct Case {
        ProxySetting setting;
        std::string_view password;
        std::optional<std::string> proxy;
        bool error;
    };
    const Case cases[] = {
        {{ProxyMode::System, "h", 1, "u"}, "pw", std::nullopt, false},
        {{ProxyMode::None, "h", 1, "u"}, "pw", std::string(), false},
        {{ProxyMode::Http, "h", 3128, ""}, "pw", "http://h:3128/", false},
        {{ProxyMode::Http, "h", 3128, "u"}, "pw", "http://u:pw@h:3128/", false},
        {{ProxyMode::Socks5, "h", 1080, "u"}, "", "socks5://u@h:1080/", false},
        {{ProxyMode::Socks5, "", 1080, "u"}, "pw", std::nullopt, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.setting.mode));
        const StoredProxy stored = proxyOfSetting(c.setting, c.password);
        EXPECT_EQ(stored.proxy, c.proxy);
        EXPECT_EQ(stored.error.has_value(), c.error);
        if (stored.error) {
            EXPECT_EQ(stored.error->find("pw"), std::string::npos) << *stored.error;
        }
    }
}

TEST(StoredProxyTest, TheSettingIsKeptAndReadBackWithinItsRange) {
    test::TempEnvironment env;
    EXPECT_EQ(readProxySetting().mode, ProxyMode::System);
    EXPECT_EQ(readProxySetting().port, 8080);
    ASSERT_TRUE(writeProxySetting({ProxyMode::Socks5, "proxy.example", 1080, "ü ser"}));
    const ProxySetting read = readProxySetting();
    EXPECT_EQ(read.mode, ProxyMode::Socks5);
    EXPECT_EQ(read.host, "proxy.example");
    EXPECT_EQ(read.port, 1080);
    EXPECT_EQ(read.user, "ü ser");
    // Out of range: pulled to the nearest limit, as every integer setting is.
    ASSERT_TRUE(writeSetting(setting::ProxyMode, 9));
    EXPECT_EQ(readProxySetting().mode, ProxyMode::Socks5);
    ASSERT_TRUE(writeSetting(setting::ProxyMode, -3));
    EXPECT_EQ(readProxySetting().mode, ProxyMode::System);
}

} // namespace
} // namespace bvlc
