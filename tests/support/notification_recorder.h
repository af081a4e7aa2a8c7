#pragma once

#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

struct sd_bus;
struct sd_bus_message;
struct sd_bus_slot;

namespace bvlc::test {

// One Notify call as the service received it.
struct RecordedNotice {
    std::string appName;
    std::string appIcon;
    std::string summary;
    std::string body;
    std::vector<std::string> actions;
};

// What the service does once it has answered a Notify, as the user or the desktop would.
enum class NoticeAnswer {
    Nothing, // the notice stays on screen
    Close,   // it is closed (NotificationClosed)
    Open,    // its default action is chosen (ActionInvoked "default"), which closes it
};

// The freedesktop notification service (org.freedesktop.Notifications) on the bus at `address`,
// answering Notify on a thread of its own and recording each call.
class NotificationRecorder {
public:
    explicit NotificationRecorder(const std::string& address, NoticeAnswer answer = NoticeAnswer::Close);
    ~NotificationRecorder();
    NotificationRecorder(const NotificationRecorder&) = delete;
    NotificationRecorder& operator=(const NotificationRecorder&) = delete;

    // It owns the name and serves.
    bool serving() const { return m_serving; }
    std::vector<RecordedNotice> received() const;

    // The bus's call, through sd-bus.
    int onNotify(sd_bus_message* message);

private:
    void serve();
    void answer(std::uint32_t id) const;

    sd_bus* m_bus = nullptr;
    sd_bus_slot* m_slot = nullptr;
    NoticeAnswer m_answer;
    bool m_serving = false;
    std::atomic<bool> m_stop = false;
    mutable std::mutex m_mutex;
    std::vector<RecordedNotice> m_received;
    std::thread m_thread;
};

} // namespace bvlc::test
