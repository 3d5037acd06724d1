/*
 * Keeps a profile's DPI levels in the configuration store and turns page edits and the mouse's DPI
 * button reports into store writes and worker tasks. Page operations write the current profile's
 * keys, then push kTaskDpiLevels or kTaskDpiColours onto the queue. DpiCache holds the count and
 * index last acted on, so SelectDpiLevel and HandleDpiNotification report a change only when a
 * cached value moves. DpiCommandValues and DpiCommandColours read the stored levels back and keep
 * only the first kMaxDpiLevels, the ones that are sent.
 */
#include "performance/dpi_model.hpp"

#include <algorithm>

#include "common/text.hpp"
#include "device/report_decoders.hpp"
#include "store/config_store.hpp"
#include "worker/connection_state.hpp"
#include "worker/task_queue.hpp"

namespace korvane {

namespace {

constexpr int kMaxColour = 0xFFFFFF;

bool SentLevel(int level) { return level >= 0 && level < kMaxDpiLevels; }

void StoreCount(ConfigStore& store, int profile, int count) {
  SetConfigInt(store, profile, ConfigKey::kDpiCount, count);
  // The count is written under both kDpiCount and kDpiFlag, which keep the same value.
  SetConfigInt(store, profile, ConfigKey::kDpiFlag, count);
}

}  // namespace

DpiLevels LoadDpiLevels(ConfigStore& store, int profile) {
  const ConfigStore::Lock lock = store.Hold();
  DpiLevels levels;
  levels.count = ConfigInt(store, profile, ConfigKey::kDpiCount);
  levels.index = ConfigInt(store, profile, ConfigKey::kDpiIndex);
  for (int k = 0; k < kStoredDpiLevels; ++k) {
    levels.values[k] = ConfigInt(store, profile, DpiValueKey(k));
    levels.colours[k] = ConfigInt(store, profile, DpiColourKey(k));
  }
  return levels;
}

const SensorDpiRow& CurrentSensorRow(const ConnectionState& state) { return SensorRowFor(state.Info().sensor_id); }

std::optional<bool> SelectDpiLevel(const SettingsTarget& target, DpiCache& cache, int index) {
  const int profile = target.state.current_profile;
  const int count = ConfigInt(target.store, profile, ConfigKey::kDpiCount);
  // The stored count bounds the index, capped at kMaxDpiLevels; with a count of 3, index 3 is
  // refused.
  if (index < 0 || index >= std::min(count, kMaxDpiLevels)) return std::nullopt;
  SetConfigInt(target.store, profile, ConfigKey::kDpiIndex, index);
  // The store is written even when the cache already holds the index. exchange both caches the new
  // index and tells whether it moved, and an unchanged index queues no task.
  if (cache.index.exchange(index) == index) return false;
  target.queue.Push(kTaskDpiLevels);
  return true;
}

bool ChangeDpiCount(const SettingsTarget& target, DpiCache& cache, int count) {
  if (count < 1 || count > kMaxDpiLevels) return false;
  const int profile = target.state.current_profile;
  int index = 0;
  {
    // The count write and the index read and correction are done while holding the store's lock.
    // Example: a new count of 4 with a stored index of 5 stores index 3.
    const ConfigStore::Lock lock = target.store.Hold();
    SetConfigInt(target.store, profile, ConfigKey::kDpiCount, count);
    index = ConfigInt(target.store, profile, ConfigKey::kDpiIndex);
    if (index > count - 1) {
      index = count - 1;
      SetConfigInt(target.store, profile, ConfigKey::kDpiIndex, index);
    }
  }
  cache.count = count;
  cache.index = index;
  target.queue.Push(kTaskDpiLevels);
  return true;
}

std::optional<int> TypeDpiValue(const SettingsTarget& target, int level, const std::string& text) {
  if (!SentLevel(level)) return std::nullopt;
  const int value = SnapTypedDpi(CurrentSensorRow(target.state), LeadingNumber(text));
  SetConfigInt(target.store, target.state.current_profile, DpiValueKey(level), value);
  target.queue.Push(kTaskDpiLevels);
  return value;
}

std::optional<int> SlideDpiValue(const SettingsTarget& target, int level, int slider_index, bool released) {
  if (!SentLevel(level)) return std::nullopt;
  const SensorDpiRow& row = CurrentSensorRow(target.state);
  // The slider index is first kept within the row's slider range, then the DPI it maps to is kept
  // within the row's DPI range.
  const int value =
      std::clamp(DpiAtSlider(row, std::clamp(slider_index, row.slider_low, row.slider_high)), row.min_dpi, row.max_dpi);
  SetConfigInt(target.store, target.state.current_profile, DpiValueKey(level), value);
  // While dragging, each position is stored but nothing is queued; only the release sends the
  // levels.
  if (released) target.queue.Push(kTaskDpiLevels);
  return value;
}

bool SetDpiColour(const SettingsTarget& target, int level, int colour) {
  if (!SentLevel(level) || colour <= 0 || colour > kMaxColour) return false;
  SetConfigInt(target.store, target.state.current_profile, DpiColourKey(level), colour);
  target.queue.Push(kTaskDpiColours);
  return true;
}

bool HandleDpiNotification(ConfigStore& store, const ConnectionState& state, DpiCache& cache, int count, int index) {
  if (!DpiSelectionInRange(count, index)) return false;
  const int profile = state.current_profile;
  const ConfigStore::Lock lock = store.Hold();
  const DpiLevels stored = LoadDpiLevels(store, profile);
  // Only stored values that differ are written, and a new count goes through StoreCount, so
  // kDpiFlag follows it.
  if (stored.count != count) StoreCount(store, profile, count);
  if (stored.index != index) SetConfigInt(store, profile, ConfigKey::kDpiIndex, index);
  const bool count_changed = cache.count.exchange(count) != count;
  const bool index_changed = cache.index.exchange(index) != index;
  // Both exchanges run before the ||, so both cached values are updated whatever the first result.
  return count_changed || index_changed;
}

DpiLevelValues DpiCommandValues(ConfigStore& store, int profile) {
  const DpiLevels stored = LoadDpiLevels(store, profile);
  DpiLevelValues levels{stored.count, stored.index, {}};
  std::copy_n(stored.values.begin(), kMaxDpiLevels, levels.values.begin());
  return levels;
}

std::array<int, kMaxDpiLevels> DpiCommandColours(ConfigStore& store, int profile) {
  const DpiLevels stored = LoadDpiLevels(store, profile);
  std::array<int, kMaxDpiLevels> colours{};
  std::copy_n(stored.colours.begin(), kMaxDpiLevels, colours.begin());
  return colours;
}

}  // namespace korvane
