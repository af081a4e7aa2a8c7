#include "core/results/list_schedule.h"

namespace bvlc {

std::string_view listScheduleWord(ListSchedule schedule) {
    switch (schedule) {
    case ListSchedule::Off:
        break;
    case ListSchedule::Every6Hours:
        return "every 6 hours";
    case ListSchedule::Daily:
        return "daily";
    case ListSchedule::Weekly:
        return "weekly";
    }
    return "off";
}

std::optional<ListSchedule> listScheduleFromWord(std::string_view word) {
    for (const ListSchedule schedule : AllListSchedules) {
        if (listScheduleWord(schedule) == word)
            return schedule;
    }
    return std::nullopt;
}

std::optional<std::chrono::seconds> listScheduleInterval(ListSchedule schedule) {
    using namespace std::chrono;
    switch (schedule) {
    case ListSchedule::Off:
        break;
    case ListSchedule::Every6Hours:
        return hours(6);
    case ListSchedule::Daily:
        return hours(24);
    case ListSchedule::Weekly:
        return hours(24 * 7);
    }
    return std::nullopt;
}

} // namespace bvlc
