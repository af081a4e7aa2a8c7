#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

namespace bvlc {

// How often a watched list is checked on its own. Off unless the user chooses one.
enum class ListSchedule { Off, Every6Hours, Daily, Weekly };

inline constexpr ListSchedule AllListSchedules[] = {ListSchedule::Off, ListSchedule::Every6Hours,
                                                    ListSchedule::Daily, ListSchedule::Weekly};

// "off", "every 6 hours", "daily", "weekly": the words the lists file keeps and the menu shows.
std::string_view listScheduleWord(ListSchedule schedule);
// The schedule these words name; nothing for any other text.
std::optional<ListSchedule> listScheduleFromWord(std::string_view word);

// How old a check may grow before the schedule asks again; nothing for Off.
std::optional<std::chrono::seconds> listScheduleInterval(ListSchedule schedule);

} // namespace bvlc
