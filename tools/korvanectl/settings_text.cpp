/*
 * Turns stored settings into the words that show and the confirmations print. Report-rate codes
 * become hertz, sleep values become minutes or seconds, and sensor flag bits become captions or
 * JSON booleans. A decoded light row becomes a single line. PrintProfileSettings takes the profile
 * number, name, DPI levels and light rows from the JSON already built for show, and reads the
 * remaining values from the database for that same profile. It prints one aligned "label: value"
 * line per setting, starring the active DPI level and light row.
 */
#include "settings_text.hpp"

#include <array>
#include <iomanip>
#include <iostream>

#include "catalog/current_model.hpp"
#include "cli_json.hpp"
#include "common/text_ids.hpp"
#include "language/language_catalog.hpp"
#include "performance/lighting_model.hpp"
#include "performance/rate_model.hpp"
#include "performance/sensor_power_model.hpp"
#include "performance_json.hpp"
#include "settings_view.hpp"
#include "store/config_table.hpp"
#include "store/profile_table.hpp"
#include "ui/profile_dlg.hpp"

namespace korvane::cli {

namespace {

using nlohmann::ordered_json;

// The sensor options' names in JSON, in box order.
constexpr std::array<const char*, 3> kSensorOptionKeys{"ripple_control", "angle_snapping", "motion_sync"};

// The widest label, "lighting off while moving:", and a space.
constexpr int kLabelWidth = 27;

void Line(const std::string& label, const std::string& value) {
  // Pads "label:" to kLabelWidth columns after two spaces so the values line up; a longer label
  // pushes its value right instead of being cut.
  std::cout << "  " << std::left << std::setw(kLabelWidth) << label + ":" << value << '\n';
}

}  // namespace

std::optional<int> HertzOfCode(int code) {
  // RateOfCode decides which codes are known; an unknown code gives nullopt, which RateText prints
  // along with the raw code.
  const auto rate = RateOfCode(code);
  if (!rate) return std::nullopt;
  return rate->hertz;
}

std::string RateText(int code) {
  const auto hertz = HertzOfCode(code);
  return hertz ? std::to_string(*hertz) + " Hz" : "unknown (stored code " + std::to_string(code) + ")";
}

std::optional<int> SleepMinutes(int stored) {
  // Only values listed in kSleepChoices count as whole minutes.
  for (const SleepChoice& choice : kSleepChoices) {
    if (choice.stored == stored) return choice.minutes;
  }
  return std::nullopt;
}

std::string SleepText(int stored) {
  if (const auto minutes = SleepMinutes(stored)) return std::to_string(*minutes) + " min";
  // Any other stored value is shown in seconds at 10 s per unit: a stored 9 gives "90 s".
  return std::to_string(stored * 10) + " s";
}

std::string OnOff(bool on) { return on ? "on" : "off"; }

std::vector<std::string> SensorOptionsOn(const LanguageCatalog& language, int sensor_flag) {
  std::vector<std::string> names;
  // Bits and captions are matched by index, so kSensorOptionBits and kSensorOptionTexts must stay
  // in the same order.
  for (std::size_t i = 0; i < kSensorOptionBits.size(); ++i) {
    if (sensor_flag & kSensorOptionBits[i]) names.push_back(language.GetText(kSensorOptionTexts[i]));
  }
  return names;
}

ordered_json SensorOptionsJson(int sensor_flag) {
  ordered_json out = ordered_json::object();
  for (std::size_t i = 0; i < kSensorOptionBits.size(); ++i) {
    // kSensorOptionKeys is indexed by the same i, so the bits table must hold no more than its
    // three names. Every option gets a key, true or false, while the text form lists only the
    // options that are on.
    out[kSensorOptionKeys[i]] = (sensor_flag & kSensorOptionBits[i]) != 0;
  }
  return out;
}

std::string SensorOptionsText(const LanguageCatalog& language, int sensor_flag) {
  std::string text;
  for (const std::string& name : SensorOptionsOn(language, sensor_flag)) text += (text.empty() ? "" : ", ") + name;
  // Gives "none" when no option bit is set.
  return text.empty() ? "none" : text;
}

std::string LightRowText(const ordered_json& row) {
  const auto mode = LightModeOf(row["mode"].get<int>());
  // An unknown mode has no features, so only the name or mode number is printed for it.
  const int features = mode ? mode->config_func : 0;
  std::string text = row["name"].get<std::string>();
  // A nameless row falls back to "mode <n>".
  if (text.empty()) text = "mode " + std::to_string(row["mode"].get<int>());
  if (features & kLightBrightness) text += ", brightness " + std::to_string(row["brightness"].get<int>());
  if (features & kLightSpeed) text += ", speed " + std::to_string(row["speed"].get<int>());
  // A seven-slot mode prints every stored colour, a free-colour mode at most the first, and any
  // other mode none. With three stored colours, that is 3, 1 or 0.
  const std::size_t colours = features & kLightSevenSlots   ? row["colours"].size()
                              : features & kLightFreeColour ? std::min<std::size_t>(1, row["colours"].size())
                                                            : 0;
  if (colours > 0) {
    text += colours == 1 ? ", colour" : ", colours";
    for (std::size_t i = 0; i < colours; ++i) text += " #" + row["colours"][i].get<std::string>();
  }
  return text;
}

std::string ShownProfileName(const SettingsView& view, int profile) {
  std::string stored;
  GetProfileName(view.store, profile, stored);
  // The stored name goes with the localized word for "profile", so the text matches the profile
  // list.
  return ui::DisplayedProfileName(stored, view.language.GetText(text_id::kProfile));
}

std::optional<ordered_json> ActiveLightRow(const SettingsView& view) {
  // Rows are decoded for the view's profile, and the first row marked active is returned.
  const ordered_json rows = LightingJson(view.store, view.profile, view.language);
  for (const auto& row : rows) {
    if (row["active"].get<bool>()) return row;
  }
  return std::nullopt;
}

void PrintProfileSettings(const SettingsView& view, const ordered_json& shown, bool keys) {
  ConfigStore& store = view.store;
  // The profile number comes from the shown JSON, so the database values below belong to the same
  // profile it describes.
  const int profile = shown["profile"].get<int>();
  const auto value = [&](ConfigKey key) { return ConfigInt(store, profile, key); };
  std::cout << "Profile " << profile << ": " << shown["name"].get<std::string>() << '\n';
  if (const CatalogEntry* model = FindModel(view.catalog, view.device_type)) {
    Line("model", model->name);
  }
  Line("report rate", RateText(value(ConfigKey::kReportRate)));

  const ordered_json& dpi = shown["dpi"];
  Line("DPI levels", std::to_string(dpi["count"].get<int>()) + " in use, level " +
                         std::to_string(dpi["active_level"].get<int>()) + " active");
  for (const auto& level : dpi["levels"]) {
    // The active level is starred, and each DPI value is right-aligned in five columns.
    std::cout << "    " << (level["level"] == dpi["active_level"] ? "* " : "  ") << level["level"] << "  " << std::right
              << std::setw(5) << level["dpi"].get<int>() << " DPI  #" << level["colour"].get<std::string>() << '\n';
  }
  // Only two distances are shown: 2 mm when the store says so, otherwise 1 mm.
  Line("lift-off distance", LiftOffIsTwoMillimetres(store, profile) ? "2 mm" : "1 mm");
  Line("sensor options", SensorOptionsText(view.language, value(ConfigKey::kSensorFlag)));
  Line("button response time", std::to_string(value(ConfigKey::kButtonRespondTime)) + " ms");
  Line("sleep after", SleepText(value(ConfigKey::kSleepLight)));
  // Wake on movement and lights-off count as on only for a stored 1; any other value shows off.
  Line("wake on movement", OnOff(value(ConfigKey::kMoveWakeup) == 1));
  Line("lighting off while moving", OnOff(value(ConfigKey::kMoveCloseLight) == 1));

  const ordered_json& lighting = shown["lighting"];
  // A model with no light rows prints no lighting section at all.
  if (!lighting.empty()) {
    std::cout << "  lighting:\n";
    for (const auto& row : lighting) {
      std::cout << "    " << (row["active"].get<bool>() ? "* " : "  ") << row["mode"] << "  " << LightRowText(row)
                << '\n';
    }
  }
  // With keys, the stored key assignments in shown["config"] follow the settings.
  if (keys) {
    std::cout << "Stored keys:\n";
    PrintKeys(shown["config"], "  ");
  }
}

}  // namespace korvane::cli
