/*
 * Builds a small sysfs-like tree in a temporary folder and compares the text that
 * getGraphicsAdapterText makes from it. The fixture gives each test a fresh tree, and the function
 * is handed its class/drm folder in place of the system's. What a line of the text holds depends
 * on which parts a card has: ids, driver link, module version.
 */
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
    explicit SysfsTree(const fs::path& root) : m_root(root) { fs::create_directories(drm()); }

    fs::path drm() const { return m_root / "class/drm"; }

    // Empty strings leave parts out: without a vendor neither id file is written, whatever device
    // says, and without a driver there is no link and the version is ignored.
    void addCard(const std::string& card, const std::string& vendor, const std::string& device,
                 const std::string& driver, const std::string& version = "") {
        const fs::path deviceFolder = m_root / "devices" / card;
        fs::create_directories(deviceFolder);
        fs::create_directories(drm() / card);
        // A link's target is read relative to the link's own folder unless it is absolute, so the
        // tree's root must be an absolute path.
        fs::create_directory_symlink(deviceFolder, drm() / card / "device");
        if (!vendor.empty()) {
            // The values end in a newline, as in sysfs; the expected texts have none, so the
            // reader has to strip it.
            write(deviceFolder / "vendor", vendor + "\n");
            write(deviceFolder / "device", device + "\n");
        }
        if (!driver.empty()) {
            const fs::path driverFolder = m_root / "bus/drivers" / driver;
            const fs::path moduleFolder = m_root / "module" / driver;
            fs::create_directories(driverFolder);
            fs::create_directories(moduleFolder);
            // Cards may share a driver. The module link then exists already, and making it a
            // second time would throw.
            if (!fs::exists(driverFolder / "module")) {
                fs::create_directory_symlink(moduleFolder, driverFolder / "module");
            }
            if (!version.empty()) {
                write(moduleFolder / "version", version + "\n");
            }
            fs::create_directory_symlink(driverFolder, deviceFolder / "driver");
        }
    }

    void addOther(const std::string& name) { fs::create_directories(drm() / name); }

private:
    static void write(const fs::path& file, const std::string& text) { std::ofstream(file) << text; }
    fs::path m_root;
};

class GraphicsAdapters : public ::testing::Test {
protected:
    test::TempEnvironment m_environment;
    // Must stay below m_environment: members are initialised in the order they are declared, and
    // this one needs the root.
    SysfsTree m_sysfs{m_environment.root() / "sys"};
};

TEST_F(GraphicsAdapters, OneEntryPerCardInCardOrderJoinedByCrLf) {
    // card10 is added first and expected last: the order goes by the number, while sorting the
    // names as text would put card10 before card2.
    m_sysfs.addCard("card10", "0x1234", "0x1111", "bochs-drm");
    m_sysfs.addCard("card0", "0x8086", "0x46a6", "i915");
    m_sysfs.addCard("card1", "0x10de", "0x2484", "nvidia", "535.54.03");
    m_sysfs.addCard("card2", "0xabcd", "0x0001", "");
    m_sysfs.addCard("card3", "", "", "vc4");
    // Connectors and other entries share the folder with the cards and must not become lines of
    // their own.
    m_sysfs.addOther("card0-HDMI-A-1");
    m_sysfs.addOther("card1-DP-1");
    m_sysfs.addOther("renderD128");
    m_sysfs.addOther("version");

    EXPECT_EQ(getGraphicsAdapterText(m_sysfs.drm()), "Intel [8086:46a6] (card0) i915\r\n"
                                                     "NVIDIA [10de:2484] (card1) nvidia 535.54.03\r\n"
                                                     "[abcd:0001] (card2)\r\n"
                                                     "Display device (card3) vc4\r\n"
                                                     "QEMU [1234:1111] (card10) bochs-drm");
}

TEST_F(GraphicsAdapters, NoCardGivesNothing) {
    m_sysfs.addOther("card0-HDMI-A-1");
    EXPECT_EQ(getGraphicsAdapterText(m_sysfs.drm()), "");
    EXPECT_EQ(getGraphicsAdapterText(m_environment.root() / "missing"), "");
}

} // namespace
} // namespace bvlc
