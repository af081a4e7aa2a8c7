#pragma once

#include "support/file_text.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

namespace bvlc::test {

// Debian's Chromium, run headless on a file of ours with a new profile, nothing in the background
// and a time limit, so that a test neither waits long nor talks to anyone.
class HeadlessChromium {
public:
    // Nothing when no chromium is installed.
    static std::optional<HeadlessChromium> find(const std::filesystem::path& folder) {
        if (std::system("command -v chromium >/dev/null 2>&1") != 0)
            return std::nullopt;
        return HeadlessChromium(folder);
    }

    // The page's DOM once it has loaded and its scripts ran; empty when the browser failed (its
    // messages are then in lastErrors()).
    std::string dumpDom(const std::filesystem::path& page, const std::string& fragment = {}) {
        const auto out = m_folder / "dom.html";
        run("--dump-dom " + quote("file://" + page.string() + fragment) + " >" + quote(out.string()));
        return readWholeFile(out);
    }

    // A picture of the page at the window size given; true when one was made.
    bool screenshot(const std::filesystem::path& page, const std::filesystem::path& png, int width,
                    int height) {
        run("--hide-scrollbars --window-size=" + std::to_string(width) + "," + std::to_string(height) +
            " --screenshot=" + quote(png.string()) + " " + quote("file://" + page.string()));
        return std::filesystem::exists(png);
    }

    std::string lastErrors() const { return readWholeFile(m_folder / "chromium.err"); }

private:
    explicit HeadlessChromium(std::filesystem::path folder) : m_folder(std::move(folder)) {}

    static std::string quote(const std::string& text) {
        std::string quoted = "'";
        for (const char c : text)
            quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
        return quoted + "'";
    }

    void run(const std::string& what) {
        const auto profile = m_folder / ("profile-" + std::to_string(++m_runs));
        std::filesystem::create_directories(profile);
        // The sandbox refuses to start as root; anyone else keeps it. Root also gets a network
        // namespace of its own, with nothing in it to reach.
        const bool root = geteuid() == 0;
        const std::string sandbox = root ? " --no-sandbox" : "";
        const std::string isolated =
            root && std::system("unshare -n true >/dev/null 2>&1") == 0 ? "unshare -n " : "";
        // Even so the browser looks names up for its own services: every name resolves to nothing
        // and every request goes to a closed loopback port, so nothing leaves the machine.
        const std::string command =
            "timeout 60 " + isolated +
            "chromium --headless --disable-gpu --disable-quic --no-first-run "
            "--disable-background-networking --disable-component-update --disable-sync "
            "--host-resolver-rules='MAP * ~NOTFOUND' --proxy-server=http://127.0.0.1:9 "
            "--user-data-dir=" +
            quote(profile.string()) + sandbox + " " + what + " 2>" +
            quote((m_folder / "chromium.err").string());
        std::system(command.c_str()); // the caller judges by what the browser left
    }

    std::filesystem::path m_folder;
    int m_runs = 0;
};

} // namespace bvlc::test
