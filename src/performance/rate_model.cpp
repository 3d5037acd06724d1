/*
 * Holds the fixed table of seven report rates and what is done with it. OfferedRates cuts the
 * table to its first four entries unless the capability is kAllRatesCapability. OfferedRateIndex,
 * ChangeReportRate and ResetReportRate all go through that cut, while RateOfCode and RateOfHertz
 * search all seven. An accepted code is written under both the wired and wireless keys of the
 * current profile, and then kTaskReportRate is queued.
 */
#include "performance/rate_model.hpp"

#include <algorithm>
#include <array>

#include "catalog/current_model.hpp"
#include "worker/connection_state.hpp"
#include "worker/task_queue.hpp"

namespace korvane {

namespace {

// Red lands in the low byte. For example, Rgb(0, 107, 237) is 107·256 + 237·65536 = 15559424.
constexpr int Rgb(int r, int g, int b) { return r + 256 * g + 65536 * b; }

// Codes do not follow frequency (1000 Hz is 1, 2000 Hz is 16). OfferedRates cuts by position, so
// the four basic rates must stay first.
constexpr std::array<RateEntry, 7> kRates{{
    {"125Hz", 125, 8, Rgb(241, 8, 1)},
    {"250Hz", 250, 4, Rgb(0, 107, 237)},
    {"500Hz", 500, 2, Rgb(0, 246, 77)},
    {"1000Hz", 1000, 1, Rgb(255, 163, 32)},
    {"2000Hz", 2000, 16, Rgb(43, 1, 201)},
    {"4000Hz", 4000, 32, Rgb(0, 255, 255)},
    {"8000Hz", 8000, 64, Rgb(255, 255, 255)},
}};
constexpr std::size_t kBasicRates = 4;

template <typename Match>
std::optional<RateEntry> FindRate(Match match) {
  const auto it = std::find_if(kRates.begin(), kRates.end(), match);
  if (it == kRates.end()) return std::nullopt;
  return *it;
}

bool Offered(const ConnectionState& state, int code) {
  return OfferedRateIndex(state.Info().rate_capability, code).has_value();
}

void StoreRate(const SettingsTarget& target, int code) {
  const int profile = target.state.current_profile;
  SetConfigInt(target.store, profile, ConfigKey::kReportRate, code);
  SetConfigInt(target.store, profile, ConfigKey::kReportRateWireless, code);
}

}  // namespace

std::span<const RateEntry> OfferedRates(int rate_capability) {
  // Capability 7 gives all seven rates, and any other value gives 125 to 1000 Hz. So code 16 (2000
  // Hz) under capability 3 is refused.
  return std::span<const RateEntry>(kRates).first(rate_capability == kAllRatesCapability ? kRates.size() : kBasicRates);
}

std::optional<std::size_t> OfferedRateIndex(int rate_capability, int code) {
  const auto rates = OfferedRates(rate_capability);
  const auto it = std::find_if(rates.begin(), rates.end(), [code](const RateEntry& e) { return e.code == code; });
  if (it == rates.end()) return std::nullopt;
  // The offered rates are a prefix of the table, so this index is also the table position.
  return static_cast<std::size_t>(it - rates.begin());
}

std::optional<RateEntry> RateOfCode(int code) {
  return FindRate([code](const RateEntry& e) { return e.code == code; });
}

std::optional<RateEntry> RateOfHertz(int hertz) {
  return FindRate([hertz](const RateEntry& e) { return e.hertz == hertz; });
}

bool ChangeReportRate(const SettingsTarget& target, int code) {
  if (!Offered(target.state, code)) return false;
  StoreRate(target, code);
  target.queue.Push(kTaskReportRate);
  return true;
}

bool ResetReportRate(const SettingsTarget& target, const ModelSources& sources) {
  // When the current type is not in the catalog, an empty device attribute goes to ModelFilePath.
  const CatalogEntry* model = FindModel(sources.catalog, GetCurrentType(sources.settings));
  const ModelDefaults defaults =
      ReadModelDefaultsFile(ModelFilePath(sources.resources, model ? model->device_attr : std::string()));
  // Short-circuiting means the optional is dereferenced only when it holds a value.
  const bool stored = defaults.report_rate && Offered(target.state, *defaults.report_rate);
  if (stored) StoreRate(target, *defaults.report_rate);
  // The task is queued even when nothing was stored, so the rate already stored is still acted on.
  target.queue.Push(kTaskReportRate);
  return stored;
}

}  // namespace korvane
