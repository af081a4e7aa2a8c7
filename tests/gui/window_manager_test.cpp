// The real program under a window manager that draws frames: Xvfb with openbox, both started here
// on a free display and stopped by their own process ids.
#include "core/results/results_store_start.h"
#include "core/settings/app_data_path.h"
#include "core/settings/registry.h"
#include "core/settings/registry_keys.h"
#include "gui/app/list/link_grid_view.h"
#include "gui/app/list/link_list_model.h"
#include "gui/app/window/main_window.h"
#include "gui/app/window/start_up.h"
#include "gui/support/accepted_licence.h"
#include "support/child_process.h"
#include "support/loopback_server.h"
#include "support/network_isolation.h"

#include <poll.h>
#include <unistd.h>

#include <QAction>
#include <QApplication>

#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace bvlc::test {
namespace {

using namespace std::chrono_literals;

#if defined(__SANITIZE_ADDRESS__)
constexpr bool UnderAddressSanitizer = true;
#else
constexpr bool UnderAddressSanitizer = false;
#endif

// The client area of a top-level window, in root-window coordinates.
struct Geometry {
    int x = 0, y = 0, width = 0, height = 0;
    friend bool operator==(const Geometry&, const Geometry&) = default;
    friend std::ostream& operator<<(std::ostream& out, const Geometry& g) {
        return out << g.width << "x" << g.height << "+" << g.x << "+" << g.y;
    }
};

// output of a short command of the x tools; each is bounded by `timeout`.
std::string output(const std::string& command) {
    std::string text;
    FILE* pipe = popen(("timeout 20 " + command + " 2>/dev/null").c_str(), "r");
    if (pipe == nullptr)
        return text;
    std::array<char, 512> buffer{};
    while (fgets(buffer.data(), static_cast<int>(buffer.size()), pipe) != nullptr)
        text += buffer.data();
    pclose(pipe);
    return text;
}

int field(const std::string& text, const std::string& label) {
    const auto at = text.find(label);
    return at == std::string::npos ? -1 : std::atoi(text.c_str() + at + label.size());
}

std::optional<Geometry> clientGeometry(const std::string& display, const std::string& window) {
    const std::string info = output("env DISPLAY=" + display + " xwininfo -id " + window);
    const Geometry g{field(info, "Absolute upper-left X:"), field(info, "Absolute upper-left Y:"),
                     field(info, "Width:"), field(info, "Height:")};
    if (g.width <= 0 || g.height <= 0)
        return std::nullopt;
    return g;
}

bool framed(const std::string& display, const std::string& window) {
    return output("env DISPLAY=" + display + " xprop -id " + window + " _NET_FRAME_EXTENTS").find('=') !=
           std::string::npos;
}

// A bounded wait for a condition that the x server and the window manager make true.
template <typename Condition> bool eventually(Condition condition) {
    for (int attempt = 0; attempt < 200; ++attempt) {
        if (condition())
            return true;
        std::this_thread::sleep_for(100ms);
    }
    return false;
}

class WindowManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* tool : {"Xvfb", "openbox", "xdotool", "xwininfo", "xprop"})
            ASSERT_FALSE(output(std::string("sh -c 'command -v ") + tool + "'").empty())
                << tool << " is missing: scripts/install-deps.sh installs it";
        startXvfb();
        ASSERT_FALSE(m_display.empty());
        m_windowManager.emplace([this] {
            setenv("DISPLAY", m_display.c_str(), 1);
            execlp("openbox", "openbox", "--sm-disable", static_cast<char*>(nullptr));
            return 127;
        });
        ASSERT_TRUE(eventually([this] {
            return output("env DISPLAY=" + m_display + " xprop -root _NET_SUPPORTING_WM_CHECK")
                       .find("window id") != std::string::npos;
        })) << "openbox did not come up";
        storeAcceptedLicence();
    }

    // Asked to end, the X server takes its socket and lock file with it; killed, it leaves them,
    // and a later server that picks the same display cannot start.
    void TearDown() override {
        m_windowManager.reset();
        if (m_server && m_server->pid() > 0) {
            kill(m_server->pid(), SIGTERM);
            m_server->wait(5s);
        }
    }

    // Xvfb picks a free display itself and names it through a pipe.
    void startXvfb() {
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        m_server.emplace([fds] {
            close(fds[0]);
            const std::string fd = std::to_string(fds[1]);
            execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1280x1024x24", "-nolisten",
                   "tcp", static_cast<char*>(nullptr));
            return 127;
        });
        close(fds[1]);
        std::string number;
        pollfd readable{fds[0], POLLIN, 0};
        char c = 0;
        while (poll(&readable, 1, 20000) > 0 && read(fds[0], &c, 1) == 1 && c != '\n')
            number += c;
        close(fds[0]);
        if (!number.empty())
            m_display = ":" + number;
    }

    // One start of the program: shown and framed, its geometry read, then closed the way a user
    // closes it (Alt+F4 through the window manager). empty when any step failed.
    std::optional<Geometry> startMeasureAndClose() {
        ChildProcess program([this] {
            setenv("DISPLAY", m_display.c_str(), 1);
            setenv("QT_QPA_PLATFORM", "xcb", 1);
            execl(BVLC_GUI_EXE, BVLC_GUI_EXE, static_cast<char*>(nullptr));
            return 127;
        });
        const std::string x = "env DISPLAY=" + m_display + " ";
        std::string window;
        eventually([&] {
            std::istringstream found(
                output(x + "xdotool search --onlyvisible --name 'Brantevo Link Checker'"));
            return static_cast<bool>(found >> window);
        });
        EXPECT_FALSE(window.empty()) << "the window did not appear";
        if (window.empty())
            return std::nullopt;
        // Settled: framed, and the same geometry twice in a row.
        std::optional<Geometry> last;
        const bool settled = eventually([&] {
            const auto now = clientGeometry(m_display, window);
            const bool same = now && last && *now == *last && framed(m_display, window);
            last = now;
            return same;
        });
        EXPECT_TRUE(settled);
        output(x + "xdotool windowactivate --sync " + window + " key alt+F4");
        const std::optional<int> status = program.wait(20s);
        EXPECT_EQ(status, std::optional<int>(0)) << "the program did not end on Alt+F4";
        if (!settled || status != 0)
            return std::nullopt;
        return last;
    }

    // Starts the program with `arguments` on the test's display.
    ChildProcess startProgram(std::vector<std::string> arguments = {}) {
        return ChildProcess([this, arguments] {
            setenv("DISPLAY", m_display.c_str(), 1);
            setenv("QT_QPA_PLATFORM", "xcb", 1);
            std::vector<char*> argv{const_cast<char*>(BVLC_GUI_EXE)};
            for (const std::string& argument : arguments)
                argv.push_back(const_cast<char*>(argument.c_str()));
            argv.push_back(nullptr);
            execv(BVLC_GUI_EXE, argv.data());
            return 127;
        });
    }

    // The program's visible window, once it shows; empty when it never did.
    std::string programWindow() {
        std::string window;
        eventually([&] {
            std::istringstream found(
                output(x() + "xdotool search --onlyvisible --name 'Brantevo Link Checker'"));
            return static_cast<bool>(found >> window);
        });
        return window;
    }

    bool mapped(const std::string& window) {
        return output(x() + "xwininfo -id " + window).find("IsViewable") != std::string::npos;
    }

    std::string x() const { return "env DISPLAY=" + m_display + " "; }

    NetworkTestEnvironment m_environment;
    std::string m_display;
    std::optional<ChildProcess> m_server;
    std::optional<ChildProcess> m_windowManager;
};

TEST_F(WindowManagerTest, WindowOpensWhereItWasClosedStartAfterStart) {
    const std::optional<Geometry> first = startMeasureAndClose();
    ASSERT_TRUE(first);
    EXPECT_GT(first->y, 0) << "the title bar is on the screen";
    for (int start = 2; start <= 4; ++start) {
        const std::optional<Geometry> again = startMeasureAndClose();
        ASSERT_TRUE(again) << "start " << start;
        EXPECT_EQ(*again, *first) << "start " << start;
    }
}

TEST_F(WindowManagerTest, StartMaximisedKeepsTheSizeFromBeforeMaximising) {
    const std::optional<Geometry> normal = startMeasureAndClose();
    ASSERT_TRUE(normal);
    regWriteBool(reg::PositionsKey, "MainForm_Maximized", true);
    const std::optional<Geometry> maximised = startMeasureAndClose();
    ASSERT_TRUE(maximised);
    EXPECT_GT(maximised->width, normal->width) << "it started maximised";
    EXPECT_GE(maximised->y, 0) << "the menu bar is on the screen";
    regWriteBool(reg::PositionsKey, "MainForm_Maximized", false);
    const std::optional<Geometry> restored = startMeasureAndClose();
    ASSERT_TRUE(restored);
    EXPECT_EQ(*restored, *normal) << "closing maximised kept the size from before";
}

// From the moment the window goes to the end of the process, idle and during a run, with the
// list kept for the next start.
TEST_F(WindowManagerTest, TheProcessEndsAtOnceWhenTheWindowGoes) {
    LoopbackServer server;
    std::atomic<int> asked = 0;
    server.server().Get("/hang", [&server, &asked](const httplib::Request&, httplib::Response& res) {
        ++asked;
        server.hold(60s);
        res.status = 200;
    });
    server.start();
    const auto list = std::filesystem::path(std::getenv("HOME")) / "links.txt";
    std::ofstream(list) << server.url("/hang") << "\n" << server.url("/hang?2") << "\n";
    for (const bool running : {false, true}) {
        SCOPED_TRACE(running ? "during a run" : "idle");
        ChildProcess program = startProgram({list.string()});
        const std::string window = programWindow();
        ASSERT_FALSE(window.empty()) << "the window did not appear";
        ASSERT_TRUE(eventually([&] { return framed(m_display, window); }));
        output(x() + "xdotool windowactivate --sync " + window);
        if (running)
            output(x() + "xdotool key --window " + window + " F5");
        // The probes are out, unless the machine has no route to the internet: Check is off then.
        if (running && !eventually([&] { return asked > 0; }))
            std::cout << "[ note ] no run: this machine counts as offline\n";
        output(x() + "xdotool key --window " + window + " ctrl+q");
        // Asked without a pause, so that the moment the window goes is known to a few milliseconds.
        const auto quit = std::chrono::steady_clock::now();
        while (mapped(window) && std::chrono::steady_clock::now() - quit < 20s) {
        }
        const auto gone = std::chrono::steady_clock::now();
        ASSERT_LT(gone - quit, 20s) << "the window stayed";
        EXPECT_EQ(program.wait(20s), std::optional<int>(0));
        const auto ended = std::chrono::steady_clock::now();
        if (!UnderAddressSanitizer) { // its leak check at exit alone takes seconds
            EXPECT_LT(ended - gone, 300ms);
        }
        std::cout << "[ note ] the process ended "
                  << std::chrono::duration_cast<std::chrono::milliseconds>(ended - gone).count()
                  << " ms after its window went, "
                  << std::chrono::duration_cast<std::chrono::milliseconds>(gone - quit).count()
                  << " ms after Ctrl+Q\n";
        const auto kept = startResultsStore(resultsStorePathIn(prepareAppDataPath()), {}, 1s).rows;
        EXPECT_EQ(kept.size(), 2u) << "the list was kept";
    }
}

// A later start hands its file to the running window and ends; a bare later start brings the
// window back. The window reads the file and keeps its links.
TEST_F(WindowManagerTest, ALaterStartHandsItsFilesToTheRunningWindow) {
    ChildProcess first = startProgram();
    const std::string window = programWindow();
    ASSERT_FALSE(window.empty()) << "the window did not appear";
    const auto list = std::filesystem::path(std::getenv("HOME")) / "other.txt";
    {
        std::ofstream out(list);
        for (int i = 1; i <= 12; ++i)
            out << "https://example.com/" << i << "\n";
    }
    ChildProcess later = startProgram({list.string()});
    EXPECT_EQ(later.wait(20s), std::optional<int>(0));
    output(x() + "xdotool windowminimize --sync " + window);
    ASSERT_TRUE(eventually([&] { return !mapped(window); }));
    ChildProcess bare = startProgram();
    EXPECT_EQ(bare.wait(20s), std::optional<int>(0));
    EXPECT_TRUE(eventually([&] { return mapped(window); })) << "the window came back";
    std::istringstream visible(output(x() + "xdotool search --onlyvisible --name 'Brantevo Link Checker'"));
    std::string only;
    visible >> only;
    EXPECT_EQ(only, window) << "no second window";
    output(x() + "xdotool windowactivate --sync " + window + " key ctrl+q");
    EXPECT_EQ(first.wait(20s), std::optional<int>(0));
    const auto kept = startResultsStore(resultsStorePathIn(prepareAppDataPath()), {}, 1s).rows;
    EXPECT_EQ(kept.size(), 12u) << "the handed-over links were added";
}

// Runs inside a copy of this test program on the display of the test below (it is disabled in a
// plain run, which has no window manager).
TEST(WindowManagerInside, DISABLED_StayOnTopNeverMovesTheWindow) {
    const std::unique_ptr<MainWindow> started = startMainWindow(licenceNeverAsked());
    ASSERT_NE(started, nullptr);
    MainWindow& window = *started;
    window.show();
    const auto settle = [&window] {
        QRect last;
        return eventually([&] {
            QApplication::processEvents();
            const bool framed = window.frameGeometry() != window.geometry();
            const bool same = framed && window.geometry() == last;
            last = window.geometry();
            return same;
        });
    };
    ASSERT_TRUE(settle());
    const QRect before = window.geometry();
    QAction& stayOnTop = *window.findChild<QAction*>(QStringLiteral("stayOnTopAction"));
    for (int toggle = 0; toggle < 3; ++toggle) {
        stayOnTop.trigger();
        ASSERT_TRUE(settle());
        EXPECT_EQ(window.geometry(), before) << "after switch " << toggle;
        EXPECT_TRUE(window.isVisible());
    }
    EXPECT_TRUE(stayOnTop.isChecked());
}

// testRow numbers in the fonts of a real display: "100." and up show in full at the default width.
TEST(WindowManagerInside, DISABLED_RowNumbersShowInFull) {
    const std::unique_ptr<MainWindow> started = startMainWindow(licenceNeverAsked());
    ASSERT_NE(started, nullptr);
    MainWindow& window = *started;
    window.show();
    QString links;
    for (int i = 1; i <= 150; ++i)
        links += QStringLiteral("https://example.com/%1\n").arg(i);
    window.addLinksFromText(links);
    auto& grid = *window.findChild<LinkGridView*>(QStringLiteral("linkGrid"));
    grid.scrollToBottom();
    QApplication::processEvents();
    EXPECT_GE(grid.columnWidth(LinkListModel::NumberColumn),
              grid.sizeHintForColumn(LinkListModel::NumberColumn));
    EXPECT_FALSE(QApplication::windowIcon().isNull());
}

TEST_F(WindowManagerTest, MendedFaultsStayMendedOnARealDisplay) {
    char self[4096] = {};
    ASSERT_GT(readlink("/proc/self/exe", self, sizeof(self) - 1), 0);
    ChildProcess inside([this, &self] {
        setenv("DISPLAY", m_display.c_str(), 1);
        setenv("QT_QPA_PLATFORM", "xcb", 1);
        execl(self, self, "--gtest_also_run_disabled_tests", "--gtest_filter=WindowManagerInside.*",
              static_cast<char*>(nullptr));
        return 127;
    });
    EXPECT_EQ(inside.wait(60s), std::optional<int>(0));
}

} // namespace
} // namespace bvlc::test
