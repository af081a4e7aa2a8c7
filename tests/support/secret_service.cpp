#include "support/secret_service.h"

#include <sys/prctl.h>
#include <systemd/sd-bus.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdlib>

namespace bvlc::test {

namespace {

constexpr const char* SecretsName = "org.freedesktop.secrets";
constexpr const char* UnlockPassword = "bvlc-test-keyring";
constexpr int NotStarted = 127;
// Starting takes well under a second; a limit, not a pause.
constexpr auto StartLimit = std::chrono::seconds(20);
constexpr std::uint64_t WaitStepMicroseconds = 100'000;

bool nameHasOwner(sd_bus* bus) {
    sd_bus_error error = SD_BUS_ERROR_NULL;
    sd_bus_message* reply = nullptr;
    int owned = 0;
    const bool asked =
        sd_bus_call_method(bus, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
                           "NameHasOwner", &error, &reply, "s", SecretsName) >= 0 &&
        sd_bus_message_read(reply, "b", &owned) >= 0;
    sd_bus_message_unref(reply);
    sd_bus_error_free(&error);
    return asked && owned != 0;
}

bool& started() {
    static bool started = false;
    return started;
}

} // namespace

bool SecretService::startedInThisProcess() {
    return started();
}

SecretService::SecretService() {
    started() = true;
    std::string pattern = (std::filesystem::temp_directory_path() / "bvlc-keyring-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) {
        m_missing = "no temporary folder for the keyring";
        return;
    }
    m_home = pattern;
    std::filesystem::create_directories(m_home / "data");
    std::filesystem::create_directories(m_home / "runtime");
    std::filesystem::permissions(m_home / "runtime", std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::replace);
    if (m_bus.address().empty()) {
        m_missing = "dbus-daemon did not start (Debian: dbus-daemon)";
        return;
    }
    int input[2];
    if (pipe(input) != 0) {
        m_missing = "no pipe for the keyring's password";
        return;
    }
    // The password comes on standard input; the daemon reads it to its end.
    m_keyring.emplace([input, address = m_bus.address(), home = m_home] {
        prctl(PR_SET_PDEATHSIG, SIGKILL); // a test killed at its time limit leaves no daemon behind
        setenv("DBUS_SESSION_BUS_ADDRESS", address.c_str(), 1);
        setenv("HOME", home.c_str(), 1);
        setenv("XDG_DATA_HOME", (home / "data").c_str(), 1);
        setenv("XDG_RUNTIME_DIR", (home / "runtime").c_str(), 1);
        close(input[1]);
        dup2(input[0], STDIN_FILENO);
        close(input[0]);
        execlp("gnome-keyring-daemon", "gnome-keyring-daemon", "--foreground", "--unlock",
               "--components=secrets", static_cast<char*>(nullptr));
        return NotStarted;
    });
    close(input[0]);
    const std::string password = UnlockPassword;
    const bool sent =
        write(input[1], password.data(), password.size()) == static_cast<ssize_t>(password.size());
    close(input[1]);
    if (!sent) {
        m_missing = "the keyring's password could not be handed over";
        return;
    }

    sd_bus* bus = nullptr;
    if (sd_bus_new(&bus) < 0 || sd_bus_set_address(bus, m_bus.address().c_str()) < 0 ||
        sd_bus_set_bus_client(bus, 1) < 0 || sd_bus_start(bus) < 0 ||
        sd_bus_match_signal(bus, nullptr, "org.freedesktop.DBus", "/org/freedesktop/DBus",
                            "org.freedesktop.DBus", "NameOwnerChanged", nullptr, nullptr) < 0) {
        sd_bus_flush_close_unref(bus);
        m_missing = "the test's session bus could not be reached";
        return;
    }
    // Waits for the daemon to own its name, never asking for it first: a call would start
    // another, locked daemon through D-Bus activation.
    const auto deadline = std::chrono::steady_clock::now() + StartLimit;
    bool owned = nameHasOwner(bus);
    while (!owned && std::chrono::steady_clock::now() < deadline) {
        if (const auto ended = m_keyring->wait(std::chrono::milliseconds(0)); m_keyring->pid() < 0) {
            m_missing = ended == NotStarted
                            ? "gnome-keyring-daemon is not installed (Debian: gnome-keyring)"
                            : "gnome-keyring-daemon ended before it served the secret service";
            break;
        }
        while (sd_bus_process(bus, nullptr) > 0) {
        }
        sd_bus_wait(bus, WaitStepMicroseconds);
        owned = nameHasOwner(bus);
    }
    sd_bus_flush_close_unref(bus);
    if (!owned && !m_missing)
        m_missing = "gnome-keyring-daemon did not serve the secret service within 20 s";
}

SecretService::~SecretService() {
    m_keyring.reset();
    if (!m_home.empty()) {
        std::error_code ignored;
        std::filesystem::remove_all(m_home, ignored);
    }
}

} // namespace bvlc::test
