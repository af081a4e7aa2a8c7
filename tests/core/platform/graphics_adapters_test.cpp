#include "core/platform/graphics_adapters.h"

#include "support/temp_environment.h"

#include <gtest/gtest.h>

#include <fstream>

namespace bvlc {
namespace {

namespace fs = std::filesystem;

// A small copy of the sysfs layout: class/drm/cardN/device → a device folder with vendor,
// device and a driver link, whose module may carry a version.
class SysfsTree {
public:
    explicit SysfsTree(const fs::path& root) : root_(root) { fs::create_directories(Drm()); }

    fs::path Drm() const { return root_ / "class/drm"; }

    void AddCard(const std::string& card, const std::string& vendor, const std::string& device,
                 const std::string& driver, const std::string& version = "") {
        const fs::path deviceFolder = root_ / "devices" / card;
        fs::create_directories(deviceFolder);
        fs::create_directories(Drm() / card);
        fs::create_directory_symlink(deviceFolder, Drm() / card / "device");
        if (!vendor.empty()) {
            Write(deviceFolder / "vendor", vendor + "\n");
            Write(deviceFolder / "device", device + "\n");
        }
        if (!driver.empty()) {
            const fs::path driverFolder = root_ / "bus/drivers" / driver;
            const fs::path moduleFolder = root_ / "module" / driver;
            fs::create_directories(driverFolder);
            fs::create_directories(moduleFolder);
            if (!fs::exists(driverFolder / "module")) {
                fs::create_directory_symlink(moduleFolder, driverFolder / "module");
            }
            if (!version.empty()) {
                Write(moduleFolder / "version", version + "\n");
            }
            fs::create_directory_symlink(driverFolder, deviceFolder / "driver");
        }
    }

    void AddOther(const std::string& name) { fs::create_directories(Drm() / name); }

private:
    static void Write(const fs::path& file, const std::string& text) { std::ofstream(file) << text; }
    fs::path root_;
};

class GraphicsAdapters : public ::testing::Test {
protected:
    test::TempEnvironment environment_;
    SysfsTree sysfs_{environment_.root() / "sys"};
};

TEST_F(GraphicsAdapters, OneEntryPerCardInCardOrderJoinedByCrLf) {
    sysfs_.AddCard("card10", "0x1234", "0x1111", "bochs-drm");
    sysfs_.AddCard("card0", "0x8086", "0x46a6", "i915");
    sysfs_.AddCard("card1", "0x10de", "0x2484", "nvidia", "535.54.03");
    sysfs_.AddCard("card2", "0xabcd", "0x0001", "");
    sysfs_.AddCard("card3", "", "", "vc4");
    sysfs_.AddOther("card0-HDMI-A-1");
    sysfs_.AddOther("card1-DP-1");
    sysfs_.AddOther("renderD128");
    sysfs_.AddOther("version");

    EXPECT_EQ(GetGraphicsAdapterText(sysfs_.Drm()), "Intel [8086:46a6] (card0) i915\r\n"
                                                    "NVIDIA [10de:2484] (card1) nvidia 535.54.03\r\n"
                                                    "[abcd:0001] (card2)\r\n"
                                                    "Display device (card3) vc4\r\n"
                                                    "QEMU [1234:1111] (card10) bochs-drm");
}

TEST_F(GraphicsAdapters, NoCardGivesNothing) {
    sysfs_.AddOther("card0-HDMI-A-1");
    EXPECT_EQ(GetGraphicsAdapterText(sysfs_.Drm()), "");
    EXPECT_EQ(GetGraphicsAdapterText(environment_.root() / "missing"), "");
}

} // namespace
} // namespace bvlc
