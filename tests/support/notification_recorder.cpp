#include "support/notification_recorder.h"

#include <systemd/sd-bus.h>

namespace bvlc::test {

namespace {

// How long the serving thread waits for the bus at a time, so that it sees the stop.
constexpr std::uint64_t WaitMicroseconds = 50'000;

int notify(sd_bus_message* message, void* recorder, sd_bus_error* /*error*/) {
    return static_cast<NotificationRecorder*>(recorder)->onNotify(message);
}

const sd_bus_vtable NotificationsVtable[] = {
    SD_BUS_VTABLE_START(0),
    SD_BUS_METHOD("Notify", "susssasa{sv}i", "u", notify, SD_BUS_VTABLE_UNPRIVILEGED),
    SD_BUS_VTABLE_END,
};

} // namespace

NotificationRecorder::NotificationRecorder(const std::string& address, NoticeAnswer answer)
    : m_answer(answer) {
    if (sd_bus_new(&m_bus) < 0)
        return;
    m_serving = sd_bus_set_address(m_bus, address.c_str()) >= 0 && sd_bus_set_bus_client(m_bus, 1) >= 0 &&
                sd_bus_start(m_bus) >= 0 &&
                sd_bus_add_object_vtable(m_bus, &m_slot, "/org/freedesktop/Notifications",
                                         "org.freedesktop.Notifications", NotificationsVtable, this) >= 0 &&
                sd_bus_request_name(m_bus, "org.freedesktop.Notifications", 0) >= 0;
    if (m_serving)
        m_thread = std::thread([this] { serve(); });
}

NotificationRecorder::~NotificationRecorder() {
    m_stop = true;
    if (m_thread.joinable())
        m_thread.join();
    sd_bus_slot_unref(m_slot);
    sd_bus_flush_close_unref(m_bus);
}

std::vector<RecordedNotice> NotificationRecorder::received() const {
    const std::lock_guard lock(m_mutex);
    return m_received;
}

void NotificationRecorder::serve() {
    while (!m_stop) {
        const int processed = sd_bus_process(m_bus, nullptr);
        if (processed < 0)
            return;
        if (processed == 0)
            sd_bus_wait(m_bus, WaitMicroseconds);
    }
}

int NotificationRecorder::onNotify(sd_bus_message* message) {
    const char* appName = nullptr;
    std::uint32_t replaces = 0;
    const char* appIcon = nullptr;
    const char* summary = nullptr;
    const char* body = nullptr;
    if (const int read =
            sd_bus_message_read(message, "susss", &appName, &replaces, &appIcon, &summary, &body);
        read < 0)
        return read;
    char** actions = nullptr;
    if (const int read = sd_bus_message_read_strv(message, &actions); read < 0)
        return read;
    RecordedNotice notice{appName, appIcon, summary, body, {}};
    for (char** action = actions; action != nullptr && *action != nullptr; ++action) {
        notice.actions.emplace_back(*action);
        free(*action); // NOLINT(cppcoreguidelines-no-malloc): sd-bus hands the list over malloc'd
    }
    free(static_cast<void*>(actions)); // NOLINT(cppcoreguidelines-no-malloc)
    std::uint32_t id = 0;
    {
        const std::lock_guard lock(m_mutex);
        m_received.push_back(std::move(notice));
        id = static_cast<std::uint32_t>(m_received.size());
    }
    if (const int replied = sd_bus_reply_method_return(message, "u", id); replied < 0)
        return replied;
    answer(id);
    return 1;
}

// Signals to every listener, as most services send them.
void NotificationRecorder::answer(std::uint32_t id) const {
    constexpr std::uint32_t Expired = 1;
    constexpr std::uint32_t DismissedByUser = 2;
    const char* path = "/org/freedesktop/Notifications";
    const char* interface = "org.freedesktop.Notifications";
    if (m_answer == NoticeAnswer::Open)
        sd_bus_emit_signal(m_bus, path, interface, "ActionInvoked", "us", id, "default");
    if (m_answer != NoticeAnswer::Nothing)
        sd_bus_emit_signal(m_bus, path, interface, "NotificationClosed", "uu", id,
                           m_answer == NoticeAnswer::Open ? DismissedByUser : Expired);
}

} // namespace bvlc::test
