#include "cli/desktop_notice.h"

#include "core/platform/error_text.h"

#include <systemd/sd-bus.h>

#include <cstdint>
#include <memory>

namespace bvlc::cli {

namespace {

constexpr std::uint64_t CallTimeoutMicroseconds = 5'000'000;
// The reverse-DNS name of the desktop entry, by which the desktop finds the program's name and icon.
constexpr const char* DesktopEntry = "com.brantevo.BvLinkChecker";
constexpr std::int32_t ServerDefaultTimeout = -1;

struct BusUnref {
    void operator()(sd_bus* bus) const { sd_bus_flush_close_unref(bus); }
};
struct MessageUnref {
    void operator()(sd_bus_message* message) const { sd_bus_message_unref(message); }
};
struct ErrorFree {
    void operator()(sd_bus_error* error) const { sd_bus_error_free(error); }
};

std::string errnoText(int negativeErrno) {
    return errorText(-negativeErrno);
}

} // namespace

std::optional<std::string> sendDesktopNotice(const DesktopNotice& notice) {
    sd_bus* raw = nullptr;
    // The session bus the environment names; nothing is started or autolaunched.
    if (const int opened = sd_bus_open_user(&raw); opened < 0)
        return "no session bus: " + errnoText(opened);
    const std::unique_ptr<sd_bus, BusUnref> bus(raw);
    sd_bus_set_method_call_timeout(bus.get(), CallTimeoutMicroseconds);
    sd_bus_error error{}; // SD_BUS_ERROR_NULL, without its C compound literal
    const std::unique_ptr<sd_bus_error, ErrorFree> errorOwner(&error);
    sd_bus_message* reply = nullptr;
    const std::string appName(NoticeApplicationName);
    // Notify(app_name, replaces_id, app_icon, summary, body, actions, hints, expire_timeout); no
    // action: this process is gone before anyone could choose one.
    const int called =
        sd_bus_call_method(bus.get(), "org.freedesktop.Notifications", "/org/freedesktop/Notifications",
                           "org.freedesktop.Notifications", "Notify", &error, &reply, "susssasa{sv}i",
                           appName.c_str(), 0U, DesktopEntry, notice.summary.c_str(), notice.body.c_str(), 0,
                           1, "desktop-entry", "s", DesktopEntry, ServerDefaultTimeout);
    const std::unique_ptr<sd_bus_message, MessageUnref> replyOwner(reply);
    if (called < 0)
        return sd_bus_error_is_set(&error) != 0 ? std::string(error.message ? error.message : error.name)
                                                : errnoText(called);
    return std::nullopt;
}

} // namespace bvlc::cli
