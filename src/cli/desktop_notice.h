#pragma once

#include "core/results/list_notice.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

struct sd_bus;
struct sd_bus_slot;

namespace bvlc::cli {

// What a notice's Open asks for: the window on that list with those rows selected.
struct NoticeAction {
    std::string listName;
    std::vector<std::string> links;
};

// The window's command line for an Open: BvLinkChecker (the one beside this program, else the one
// on PATH) --list=NAME --select=LINK …, at most MaxSelectedLinks of them and MaxSelectedBytes of
// links in all; a link over MaxSelectedLinkBytes is left unselected. Linux refuses to start a
// program with an argument over 128 KiB or more than about 2 MiB of them with the environment,
// and the Open would then open nothing.
inline constexpr std::size_t MaxSelectedLinks = 200;
inline constexpr std::size_t MaxSelectedLinkBytes = std::size_t{64} << 10;
inline constexpr std::size_t MaxSelectedBytes = std::size_t{512} << 10;
std::vector<std::string> windowCommand(const NoticeAction& action);

// Starts `command` (a program on PATH and its arguments) in a session of its own, not waited for;
// from a systemd unit through `systemd-run --user --scope`, so that the window outlives the
// service. Nothing when it started, else why not.
std::optional<std::string> launchDetached(const std::vector<std::string>& command);

// The notices of one run, handed to the freedesktop notification service on the session bus
// (org.freedesktop.Notifications, through sd-bus). A notice with an action offers Open; the
// service tells only the connection that sent the notice that it was chosen, so that connection
// stays open and waitForChoices listens on it, for a bounded time.
class DesktopNotices {
public:
    using Launcher = std::function<std::optional<std::string>(const std::vector<std::string>& command)>;
    explicit DesktopNotices(Launcher launch = launchDetached);
    ~DesktopNotices();
    DesktopNotices(const DesktopNotices&) = delete;
    DesktopNotices& operator=(const DesktopNotices&) = delete;

    // Nothing when the service took the notice, else why not: no session bus, no service, or its
    // error. Waits a few seconds at most.
    std::optional<std::string> send(const DesktopNotice& notice, std::optional<NoticeAction> action);
    // Until each notice with an action is opened or closed, `limit` has passed or `stop` says so:
    // an Open starts the window on its list (told on standard error, as a failure to start it is).
    void waitForChoices(std::chrono::milliseconds limit, const std::function<bool()>& stop);

    void onActionInvoked(std::uint32_t id, const std::string& key);
    void onClosed(std::uint32_t id);

private:
    std::optional<std::string> connect();

    Launcher m_launch;
    sd_bus* m_bus = nullptr;
    sd_bus_slot* m_actionSlot = nullptr;
    sd_bus_slot* m_closedSlot = nullptr;
    std::optional<std::string> m_busProblem;
    std::map<std::uint32_t, NoticeAction> m_waiting;
};

} // namespace bvlc::cli
