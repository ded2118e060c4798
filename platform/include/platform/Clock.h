/*
 * Gives callers today's date and a millisecond count through an interface reached with Clock(),
 * where SetClockService can put another implementation in place of the system's.
 */
#pragma once

#include <cstdint>

namespace kartello {

struct CalendarDate {
  int year = 0;
  int month = 0;  // 1..12
  int day = 0;    // 1..31
};

class ClockService {
 public:
  virtual ~ClockService() = default;
  virtual CalendarDate Today() = 0;
  // A monotonic millisecond count.
  virtual std::int64_t Milliseconds() = 0;
};

class SystemClock : public ClockService {
 public:
  CalendarDate Today() override;
  std::int64_t Milliseconds() override;
};

ClockService& Clock();
ClockService* SetClockService(ClockService* service);

}  // namespace kartello
