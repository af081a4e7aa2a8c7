#pragma once

#include <atomic>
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

// The freedesktop notification service (org.freedesktop.Notifications) on the bus at `address`,
// answering Notify on a thread of its own and recording each call.
class NotificationRecorder {
public:
    explicit NotificationRecorder(const std::string& address);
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

    sd_bus* m_bus = nullptr;
    sd_bus_slot* m_slot = nullptr;
    bool m_serving = false;
    std::atomic<bool> m_stop = false;
    mutable std::mutex m_mutex;
    std::vector<RecordedNotice> m_received;
    std::thread m_thread;
};

} // namespace bvlc::test
