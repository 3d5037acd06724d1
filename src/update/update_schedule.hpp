#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>

#include "platform/app_settings.hpp"

namespace korvane {

// Seconds since the epoch, from the system's clock.
std::int64_t SystemSeconds();

// When the update checks that nobody asked for may run: only while the
// settings page's "Check for updates automatically" is on (the application
// setting "update_check_auto"; on until it is switched off), and each kind
// of check (the program's, a model's firmware) at most once a day, the time
// of the last one kept in the application settings beside it. Both
// programs read the same settings, so korvanectl honours the switch too.
class UpdateSchedule final {
 public:
  static constexpr std::chrono::seconds kInterval = std::chrono::hours(24);

  using Clock = std::function<std::int64_t()>;
  explicit UpdateSchedule(AppSettings& settings, Clock now = SystemSeconds);

  bool Enabled() const;
  void SetEnabled(bool enabled);

  // Whether an automatic check of this kind ("software", "firmware_<type>")
  // may run now; when it may, now is remembered as its time. A time in the
  // future (a clock set back) does not hold the check off.
  bool TakeAutomaticCheck(const std::string& kind);

 private:
  AppSettings& settings_;
  Clock now_;
};

}  // namespace korvane
