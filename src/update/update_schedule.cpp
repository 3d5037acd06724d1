/*
 * Decides from the application settings whether an automatic update check may run now. It uses a
 * stored switch and, for each kind of check, the time of the last one in seconds from an
 * injectable clock. TakeAutomaticCheck both asks and records, so a true answer uses up that kind's
 * slot for the interval.
 */
#include "update/update_schedule.hpp"

#include <charconv>
#include <optional>

namespace korvane {

namespace {
constexpr char kAutomaticKey[] = "update_check_auto";
constexpr char kCheckedPrefix[] = "update_checked_";

std::optional<std::int64_t> StoredTime(const std::string& text) {
  std::int64_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // Text with trailing characters or out of range counts as no stored time, which lets the check
  // run.
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

}  // namespace

std::int64_t SystemSeconds() {
  return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
}

UpdateSchedule::UpdateSchedule(AppSettings& settings, Clock now) : settings_(settings), now_(std::move(now)) {}

// Anything but "0", a missing setting included, leaves checks on.
bool UpdateSchedule::Enabled() const { return settings_.Read(kAutomaticKey).value != "0"; }

void UpdateSchedule::SetEnabled(bool enabled) { settings_.WriteAppSetting(kAutomaticKey, enabled ? "1" : "0"); }

bool UpdateSchedule::TakeAutomaticCheck(const std::string& kind) {
  if (!Enabled()) return false;
  const std::string key = kCheckedPrefix + kind;
  const std::int64_t now = now_();
  const std::optional<std::int64_t> last = StoredTime(settings_.Read(key).value);
  // For example, last 1000 and now 50000: 49000 is below 86400, so no check runs.
  if (last && *last <= now && now - *last < kInterval.count()) return false;
  settings_.WriteAppSetting(key, std::to_string(now));
  return true;
}

}  // namespace korvane
