#include "cli/desktop_notice.h"

#include "core/platform/environment.h"
#include "core/platform/error_text.h"

#include <fcntl.h>
#include <spawn.h>
#include <systemd/sd-bus.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>

namespace bvlc::cli {

namespace {

constexpr std::uint64_t CallTimeoutMicroseconds = 5'000'000;
// How long one wait on the bus lasts at most, so that an interruption is seen soon.
constexpr std::chrono::milliseconds WaitSlice{200};
// The reverse-DNS name of the desktop entry, by which the desktop finds the program's name and icon.
constexpr const char* DesktopEntry = "com.brantevo.BvLinkChecker";
constexpr std::int32_t ServerDefaultTimeout = -1;
constexpr const char* Service = "org.freedesktop.Notifications";
constexpr const char* ObjectPath = "/org/freedesktop/Notifications";
constexpr const char* Interface = "org.freedesktop.Notifications";
// The action a click on the notice itself chooses; its label shows where the service shows labels.
constexpr const char* OpenKey = "default";
constexpr const char* OpenLabel = "Open";
constexpr const char* WindowProgram = "BvLinkChecker";

struct MessageUnref {
    void operator()(sd_bus_message* message) const { sd_bus_message_unref(message); }
};
struct ErrorFree {
    void operator()(sd_bus_error* error) const { sd_bus_error_free(error); }
};

std::string errnoText(int negativeErrno) {
    return errorText(-negativeErrno);
}

std::string busErrorText(const sd_bus_error& error, int code) {
    if (sd_bus_error_is_set(&error) == 0)
        return errnoText(code);
    return error.message != nullptr ? error.message : error.name;
}

int actionInvoked(sd_bus_message* message, void* notices, sd_bus_error* /*error*/) {
    std::uint32_t id = 0;
    const char* key = nullptr;
    if (sd_bus_message_read(message, "us", &id, &key) >= 0 && key != nullptr)
        static_cast<DesktopNotices*>(notices)->onActionInvoked(id, key);
    return 0;
}

int notificationClosed(sd_bus_message* message, void* notices, sd_bus_error* /*error*/) {
    std::uint32_t id = 0;
    std::uint32_t reason = 0;
    if (sd_bus_message_read(message, "uu", &id, &reason) >= 0)
        static_cast<DesktopNotices*>(notices)->onClosed(id);
    return 0;
}

// A program on PATH, as posix_spawnp would find it.
bool onPath(const std::string& program) {
    std::string_view rest = environmentValue("PATH");
    while (!rest.empty()) {
        const std::size_t end = std::min(rest.find(':'), rest.size());
        const std::string candidate = std::string(rest.substr(0, end)) + "/" + program;
        if (!rest.substr(0, end).empty() && access(candidate.c_str(), X_OK) == 0)
            return true;
        rest.remove_prefix(std::min(end + 1, rest.size()));
    }
    return false;
}

// The window program installed beside this one (the package puts both in one folder), else the
// one on PATH.
std::string windowProgram() {
    std::error_code error;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
    if (!error) {
        const std::filesystem::path beside = self.parent_path() / WindowProgram;
        if (access(beside.c_str(), X_OK) == 0)
            return beside.string();
    }
    return WindowProgram;
}

} // namespace

std::vector<std::string> windowCommand(const NoticeAction& action) {
    // Each value rides in its option's own argument: Qt's application object reads -platform,
    // -style, -reverse … anywhere on the command line, so a list named so would be taken as one.
    std::vector<std::string> command{windowProgram(), "--list=" + action.listName};
    std::size_t bytes = 0;
    for (const std::string& link : action.links) {
        if (command.size() - 2 == MaxSelectedLinks)
            break;
        if (link.size() > MaxSelectedLinkBytes || bytes + link.size() > MaxSelectedBytes)
            continue;
        bytes += link.size();
        command.push_back("--select=" + link);
    }
    return command;
}

std::optional<std::string> launchDetached(const std::vector<std::string>& command) {
    if (command.empty())
        return "no command";
    std::vector<std::string> full;
    // systemd ends whatever a service leaves behind when it ends; a scope of its own is not ended.
    if (!environmentValue("INVOCATION_ID").empty() && onPath("systemd-run"))
        full = {"systemd-run", "--user", "--scope", "--quiet", "--"};
    full.insert(full.end(), command.begin(), command.end());
    std::vector<char*> arguments;
    arguments.reserve(full.size() + 1);
    for (std::string& argument : full)
        arguments.push_back(argument.data());
    arguments.push_back(nullptr);
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSID);
    // The window reads nothing from this run's terminal or pipe.
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_addopen(&files, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    // The proxy's password given to this run is none of the window's (which asks the secret
    // store), nor of the browsers and other programs it starts in turn.
    std::vector<char*> environment;
    for (char** variable = environ; *variable != nullptr; ++variable) {
        if (!std::string_view(*variable).starts_with("BVLC_PROXY_PASSWORD="))
            environment.push_back(*variable);
    }
    environment.push_back(nullptr);
    pid_t child = 0;
    const int spawned =
        posix_spawnp(&child, arguments.front(), &files, &attributes, arguments.data(), environment.data());
    posix_spawn_file_actions_destroy(&files);
    posix_spawnattr_destroy(&attributes);
    if (spawned != 0)
        return full.front() + ": " + errorText(spawned);
    return std::nullopt;
}

DesktopNotices::DesktopNotices(Launcher launch) : m_launch(std::move(launch)) {}

DesktopNotices::~DesktopNotices() {
    sd_bus_slot_unref(m_actionSlot);
    sd_bus_slot_unref(m_closedSlot);
    sd_bus_flush_close_unref(m_bus);
}

std::optional<std::string> DesktopNotices::connect() {
    if (m_bus != nullptr || m_busProblem)
        return m_busProblem;
    // The session bus the environment names; nothing is started or autolaunched.
    if (const int opened = sd_bus_open_user(&m_bus); opened < 0) {
        m_bus = nullptr;
        m_busProblem = "no session bus: " + errnoText(opened);
        return m_busProblem;
    }
    sd_bus_set_method_call_timeout(m_bus, CallTimeoutMicroseconds);
    // Listening before the first notice goes, so that an answer at once is not missed.
    if (const int matched = sd_bus_match_signal(m_bus, &m_actionSlot, Service, ObjectPath, Interface,
                                                "ActionInvoked", actionInvoked, this);
        matched < 0)
        m_actionSlot = nullptr;
    if (const int matched = sd_bus_match_signal(m_bus, &m_closedSlot, Service, ObjectPath, Interface,
                                                "NotificationClosed", notificationClosed, this);
        matched < 0)
        m_closedSlot = nullptr;
    return std::nullopt;
}

std::optional<std::string> DesktopNotices::send(const DesktopNotice& notice,
                                                std::optional<NoticeAction> action) {
    if (std::optional<std::string> problem = connect())
        return problem;
    // Without both signals an Open could not be heard, nor the end of the wait for it.
    if (m_actionSlot == nullptr || m_closedSlot == nullptr)
        action.reset();
    // Notify(app_name, replaces_id, app_icon, summary, body, actions, hints, expire_timeout)
    sd_bus_message* call = nullptr;
    int made = sd_bus_message_new_method_call(m_bus, &call, Service, ObjectPath, Interface, "Notify");
    const std::unique_ptr<sd_bus_message, MessageUnref> callOwner(call);
    const std::string appName(NoticeApplicationName);
    std::string openKey(OpenKey);
    std::string openLabel(OpenLabel);
    std::array<char*, 3> actions{openKey.data(), openLabel.data(), nullptr};
    if (!action)
        actions.front() = nullptr;
    if (made >= 0)
        made = sd_bus_message_append(call, "susss", appName.c_str(), 0U, DesktopEntry, notice.summary.c_str(),
                                     notice.body.c_str());
    if (made >= 0)
        made = sd_bus_message_append_strv(call, actions.data());
    if (made >= 0)
        made = sd_bus_message_append(call, "a{sv}i", 1, "desktop-entry", "s", DesktopEntry,
                                     ServerDefaultTimeout);
    if (made < 0)
        return errnoText(made);
    sd_bus_error error{}; // SD_BUS_ERROR_NULL, without its C compound literal
    const std::unique_ptr<sd_bus_error, ErrorFree> errorOwner(&error);
    sd_bus_message* reply = nullptr;
    const int called = sd_bus_call(m_bus, call, CallTimeoutMicroseconds, &error, &reply);
    const std::unique_ptr<sd_bus_message, MessageUnref> replyOwner(reply);
    if (called < 0)
        return busErrorText(error, called);
    std::uint32_t id = 0;
    if (action && sd_bus_message_read(reply, "u", &id) >= 0)
        m_waiting[id] = std::move(*action);
    return std::nullopt;
}

void DesktopNotices::waitForChoices(std::chrono::milliseconds limit, const std::function<bool()>& stop) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (m_bus != nullptr && !m_waiting.empty() && !stop()) {
        const int processed = sd_bus_process(m_bus, nullptr);
        if (processed < 0)
            return;
        if (processed > 0)
            continue;
        const auto left = deadline - std::chrono::steady_clock::now();
        if (left <= std::chrono::steady_clock::duration::zero())
            return;
        const auto slice = std::min<std::chrono::steady_clock::duration>(left, WaitSlice);
        sd_bus_wait(m_bus, static_cast<std::uint64_t>(
                               std::chrono::duration_cast<std::chrono::microseconds>(slice).count()));
    }
}

void DesktopNotices::onActionInvoked(std::uint32_t id, const std::string& key) {
    const auto found = m_waiting.find(id);
    if (found == m_waiting.end() || key != OpenKey)
        return;
    const NoticeAction action = std::move(found->second);
    m_waiting.erase(found);
    const std::vector<std::string> command = windowCommand(action);
    if (const std::optional<std::string> why = m_launch(command))
        std::fprintf(stderr, "bvlc-check: the window could not be opened on \u2018%s\u2019: %s\n",
                     action.listName.c_str(), why->c_str());
    else
        std::fprintf(stderr, "bvlc-check: opened the window on \u2018%s\u2019 (%zu rows selected)\n",
                     action.listName.c_str(), command.size() - 2);
}

void DesktopNotices::onClosed(std::uint32_t id) {
    m_waiting.erase(id);
}

} // namespace bvlc::cli
