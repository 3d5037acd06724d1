/*
 * Exports one profile to XML and imports it back. Export reads the store and builds the document
 * by moving an XmlMarkup cursor: <profileinfo> holds the name, and its children are the keys, the
 * lighting rows with the active mode, the DPI levels and the <Mouse> settings. Import parses the
 * bytes, holds the store's lock in one transaction, renames the profile, then runs keys, lights,
 * DPI and mouse settings in that order. Each value is checked against the ProfileRules built from
 * the current model and mouse. A refused value keeps what was stored and is named in left_out. The
 * MouseSettings table gives export and import the same element names and keys.
 */
#include "files/profile_files.hpp"

#include <algorithm>
#include <array>
#include <functional>
#include <optional>
#include <string_view>

#include "catalog/model_definition.hpp"
#include "common/text.hpp"
#include "device/sensor_dpi_table.hpp"
#include "files/small_file.hpp"
#include "performance/lighting_model.hpp"
#include "performance/payload_builders.hpp"
#include "performance/rate_model.hpp"
#include "performance/sensor_power_model.hpp"
#include "store/config_keys.hpp"
#include "store/config_store.hpp"
#include "store/config_table.hpp"
#include "store/key_table.hpp"
#include "store/light_table.hpp"
#include "store/profile_table.hpp"
#include "store/sqlite_transaction.hpp"
#include "worker/connection_state.hpp"
#include "xml/xml_markup.hpp"

namespace korvane {

namespace {

constexpr int kMaxColour = 0xFFFFFF;
constexpr int kPrimaryButton = 0;     // keeps its function: a file never changes it
constexpr int kLastFunctionType = 9;  // button function types are 1..9
// The ceiling for each of macro_value, macro_value2 and macro_value3 of a button assignment.
constexpr int kLargestFunctionValue = 0xFFFF;
// Colour indexes run from 0 to kLightColours - 1; with seven colours that is 0..6.
constexpr int kLastColourIndex = kLightColours - 1;

bool IsFlag(int value) { return value == 0 || value == 1; }

// The nine settings of <Mouse>, in file order, with what the pages could
// have stored for each; nullopt leaves the stored value.
struct MouseSetting {
  // The child element of <Mouse> that carries the setting in its value attribute.
  std::string_view element;
  ConfigKey key;
  // Returns the value to store, which may be clamped, or nullopt to refuse the file's value and
  // keep the stored one.
  std::function<std::optional<int>(int value, const ProfileRules& rules)> accept;
};

// The static array is built once, on first use. Export writes the elements in this order.
const std::array<MouseSetting, 9>& MouseSettings() {
  static const std::array<MouseSetting, 9> settings{{
      {"button_respondtime", ConfigKey::kButtonRespondTime,
       [](int value, const ProfileRules&) { return std::optional<int>(std::clamp(value, 0, kMaxResponseTime)); }},
      {"report_rate", ConfigKey::kReportRate,
       [](int value, const ProfileRules& rules) {
         // A report rate is kept only when OfferedRateIndex accepts it for the mouse's rate
         // capability; it is never clamped to a nearby rate.
         return OfferedRateIndex(rules.rate_capability, value) ? std::optional<int>(value) : std::nullopt;
       }},
      {"sensor_flag", ConfigKey::kSensorFlag,
       [](int value, const ProfileRules&) {
         // Any byte value is taken.
         return value >= 0 && value <= 0xFF ? std::optional<int>(value) : std::nullopt;
       }},
      {"liftoff_height", ConfigKey::kLiftOffHeight,
       [](int value, const ProfileRules&) {
         // Only the two heights 1 and 2 exist, so 0 or 3 is refused.
         return value == 1 || value == 2 ? std::optional<int>(value) : std::nullopt;
       }},
      {"scroll_flag", ConfigKey::kScrollFlag,
       [](int value, const ProfileRules&) { return IsFlag(value) ? std::optional<int>(value) : std::nullopt; }},
      {"e_sports_flag", ConfigKey::kESportsFlag,
       [](int value, const ProfileRules&) { return IsFlag(value) ? std::optional<int>(value) : std::nullopt; }},
      {"sleep_light", ConfigKey::kSleepLight,
       [](int value, const ProfileRules&) {
         // The value must equal the stored form of one of the sleep choices the page offers.
         const bool offered = std::any_of(kSleepChoices.begin(), kSleepChoices.end(),
                                          [value](const SleepChoice& choice) { return choice.stored == value; });
         return offered ? std::optional<int>(value) : std::nullopt;
       }},
      {"move_wakeup", ConfigKey::kMoveWakeup,
       [](int value, const ProfileRules&) { return IsFlag(value) ? std::optional<int>(value) : std::nullopt; }},
      {"move_closelight", ConfigKey::kMoveCloseLight,
       [](int value, const ProfileRules&) { return IsFlag(value) ? std::optional<int>(value) : std::nullopt; }},
  }};
  return settings;
}

// Export copies the stored text as it is, without parsing it as a number.
std::string StoredText(ConfigStore& store, int profile, ConfigKey key) {
  std::string value;
  GetConfigValue(store, profile, key, value);
  return value;
}

int Number(const XmlMarkup& xml, std::string_view name) { return LeadingNumber(xml.GetAttrib(name)); }

// Slots count from 0 but attributes from 1: slot 0 gives "color_value1" and slot 6 gives
// "color_value7".
std::string ColourAttribute(int slot) { return "color_value" + std::to_string(slot + 1); }

void AddKeys(XmlMarkup& xml, ConfigStore& store, int profile) {
  std::vector<KeyAssignment> keys;
  LoadKeyAssignments(store, profile, keys);
  for (const KeyAssignment& key : keys) {
    // Only fn_layer 0 assignments go into the file.
    if (key.fn_layer != 0) continue;
    xml.AddChildElem("item");
    xml.SetAttrib("key_code", key.key_code);
    xml.SetAttrib("macro_type", key.macro_type);
    xml.SetAttrib("macro_value", key.macro_value);
    xml.SetAttrib("macro_value2", key.macro_value2);
    xml.SetAttrib("macro_value3", key.macro_value3);
    xml.SetAttrib("macro_desc", key.macro_desc);
    xml.OutOfElem();
  }
}

void AddLights(XmlMarkup& xml, ConfigStore& store, int profile) {
  std::vector<LightSetting> rows;
  LoadLightRows(store, profile, rows);
  for (const LightSetting& row : rows) {
    xml.AddChildElem("item");
    xml.SetAttrib("light_mode", row.mode);
    xml.SetAttrib("brightness", row.brightness);
    xml.SetAttrib("speed", row.speed);
    xml.SetAttrib("direction", row.direction);
    xml.SetAttrib("colorful", row.colorful);
    xml.SetAttrib("colorindex", row.colorindex);
    for (int slot = 0; slot < kLightColours; ++slot) {
      xml.SetAttrib(ColourAttribute(slot), row.color_value[static_cast<std::size_t>(slot)]);
    }
    xml.OutOfElem();
  }
}

// dpi_flag, dpi_index and dpi_count are set on <Mouse_DPI> itself. DPI1..DPI6 are always written,
// whatever dpi_count says.
void AddDpi(XmlMarkup& xml, ConfigStore& store, int profile) {
  xml.SetAttrib("dpi_flag", StoredText(store, profile, ConfigKey::kDpiFlag));
  xml.SetAttrib("dpi_index", StoredText(store, profile, ConfigKey::kDpiIndex));
  xml.SetAttrib("dpi_count", StoredText(store, profile, ConfigKey::kDpiCount));
  for (int level = 0; level < kMaxDpiLevels; ++level) {
    xml.AddChildElem("DPI" + std::to_string(level + 1));
    xml.SetAttrib("value", StoredText(store, profile, DpiValueKey(level)));
    xml.SetAttrib("color", StoredText(store, profile, DpiColourKey(level)));
    xml.OutOfElem();
  }
}

void AddMouse(XmlMarkup& xml, ConfigStore& store, int profile) {
  for (const MouseSetting& setting : MouseSettings()) {
    xml.AddChildElem(setting.element);
    xml.SetAttrib("value", StoredText(store, profile, setting.key));
    xml.OutOfElem();
  }
}

// keyitems, Lightitems, Mouse_DPI and Mouse are siblings inside <profileinfo>. Each AddElem adds
// the next sibling after the children that the previous helper left.
XmlMarkup BuildDocument(ConfigStore& store, int profile, const std::string& shown_name) {
  XmlMarkup xml;
  xml.New();
  xml.AddElem("profile");
  xml.AddChildElem("profileinfo");
  xml.SetAttrib("name", shown_name);
  xml.AddChildElem("keyitems");
  AddKeys(xml, store, profile);
  xml.AddElem("Lightitems");
  // The active mode goes on <Lightitems> itself, ahead of the per-mode <item> rows.
  xml.SetAttrib("lightmode", LoadActiveLightMode(store, profile));
  AddLights(xml, store, profile);
  xml.AddElem("Mouse_DPI");
  AddDpi(xml, store, profile);
  xml.AddElem("Mouse");
  AddMouse(xml, store, profile);
  return xml;
}

// --- import -----------------------------------------------------------------------

// The values an import leaves out, as the file names them.
using LeftOut = std::vector<std::string>;

// Builds the left_out wording, for example Named("report_rate", 9) gives "report_rate 9".
std::string Named(std::string_view what, int value) { return std::string(what) + " " + std::to_string(value); }

// A button assignment the buttons page could have made for this model, or
// why not.
std::optional<KeyAssignment> ReadKey(const XmlMarkup& xml, int profile, const ProfileRules& rules) {
  KeyAssignment key;
  key.profile = profile;
  key.key_code = Number(xml, "key_code");
  key.macro_type = Number(xml, "macro_type");
  key.macro_value = Number(xml, "macro_value");
  key.macro_value2 = Number(xml, "macro_value2");
  key.macro_value3 = Number(xml, "macro_value3");
  key.macro_desc = RepairedUtf8(xml.GetAttrib("macro_desc"));
  // The key code must be one of the current model's buttons, so a file from another model cannot
  // assign buttons this one lacks.
  const bool known_button = std::find(rules.buttons.begin(), rules.buttons.end(), key.key_code) != rules.buttons.end();
  const auto in_range = [](int value) { return value >= 0 && value <= kLargestFunctionValue; };
  // The primary button, a function type outside 1..9, or any value outside 0..0xFFFF refuses the
  // whole assignment.
  if (!known_button || key.key_code == kPrimaryButton || key.macro_type < 1 || key.macro_type > kLastFunctionType ||
      !in_range(key.macro_value) || !in_range(key.macro_value2) || !in_range(key.macro_value3)) {
    return std::nullopt;
  }
  // The buttons page's rule has the last word: it may rewrite the assignment or return nullopt to
  // refuse it.
  if (rules.button_values) return rules.button_values(key);
  return key;
}

// The file's assignments replace the profile's; one that the page could not
// have made keeps the button's stored function.
void ImportKeys(XmlMarkup& xml, ConfigStore& store, int profile, const ProfileRules& rules, LeftOut& left_out) {
  // The stored rows are read before they are deleted, so a refused item can write back the
  // button's old function.
  std::vector<KeyAssignment> stored;
  LoadKeyAssignments(store, profile, stored);
  // The profile's assignments are deleted before the file's are read. A button the file does not
  // mention ends up with no stored assignment.
  DeleteProfileKeys(store, profile);
  xml.IntoElem();
  while (xml.FindElem("item")) {
    if (const std::optional<KeyAssignment> key = ReadKey(xml, profile, rules)) {
      StoreKeyAssignment(store, *key);
      continue;
    }
    const int key_code = Number(xml, "key_code");
    left_out.push_back(Named("key_code", key_code) + " (" + Named("macro_type", Number(xml, "macro_type")) + ", " +
                       Named("macro_value", Number(xml, "macro_value")) + ")");
    // Every previously stored row with that key code is written back.
    for (const KeyAssignment& kept : stored) {
      if (kept.key_code == key_code) StoreKeyAssignment(store, kept);
    }
  }
  xml.OutOfElem();
}

// Overwrites the profile's row of the item's mode with what the lighting
// page could have set; a mode the profile has no row for is left out.
void ImportLight(const XmlMarkup& xml, ConfigStore& store, int profile, LeftOut& left_out) {
  LightSetting row;
  const int mode = Number(xml, "light_mode");
  // Starting from the stored row means a refused field keeps its stored value. A mode with no row
  // for this profile is left out entirely.
  if (!LoadLightRow(store, profile, mode, row)) {
    left_out.push_back(Named("light_mode", mode));
    return;
  }
  // Either stores the value or records it, as in "light_mode 3 speed 9".
  const auto take = [&](std::string_view name, int& field, bool valid, int value) {
    if (valid) {
      field = value;
    } else {
      left_out.push_back(Named("light_mode", mode) + " " + Named(name, value));
    }
  };
  const auto level = [&](std::string_view name, int& field) {
    const int value = Number(xml, name);
    // Brightness and speed are each accepted in 0..kMaxLightLevel.
    take(name, field, value >= 0 && value <= kMaxLightLevel, value);
  };
  level("brightness", row.brightness);
  level("speed", row.speed);
  const int direction = Number(xml, "direction");
  take("direction", row.direction, IsFlag(direction), direction);
  const int colorful = Number(xml, "colorful");
  take("colorful", row.colorful, IsFlag(colorful), colorful);
  const int colour_index = Number(xml, "colorindex");
  take("colorindex", row.colorindex, colour_index >= 0 && colour_index <= kLastColourIndex, colour_index);
  for (int slot = 0; slot < kLightColours; ++slot) {
    const int colour = Number(xml, ColourAttribute(slot));
    take(ColourAttribute(slot), row.color_value[static_cast<std::size_t>(slot)], colour >= 0 && colour <= kMaxColour,
         colour);
  }
  // The row keeps the mode it was loaded under, so only that existing row is overwritten.
  UpdateLightRow(store, row.mode, row);
}

// The model's rows are made first, so a profile whose lighting page was
// never shown still takes the file's lighting.
void ImportLights(XmlMarkup& xml, ConfigStore& store, int profile, const ProfileRules& rules, LeftOut& left_out) {
  // The default rows are created before any LoadLightRow, so a profile whose lighting page was
  // never shown still has rows to load and overwrite.
  EnsureDefaultLightRows(store, profile, rules.light_modes);
  LightSetting active;
  const int mode = Number(xml, "lightmode");
  if (LoadLightRow(store, profile, mode, active)) {
    // The active mode changes only when the profile has a row for that mode.
    MarkActiveLight(store, profile, mode);
  } else {
    left_out.push_back(Named("lightmode", mode));
  }
  xml.IntoElem();
  while (xml.FindElem("item")) ImportLight(xml, store, profile, left_out);
  xml.OutOfElem();
}

// The count 1..6 and a level within it; values snapped to the sensor's
// steps and range, colours 0..0xFFFFFF.
void ImportDpi(XmlMarkup& xml, ConfigStore& store, int profile, const ProfileRules& rules, LeftOut& left_out) {
  const int count = Number(xml, "dpi_count");
  if (count >= 1 && count <= kMaxDpiLevels) {
    // The count is stored under both kDpiCount and kDpiFlag.
    SetConfigInt(store, profile, ConfigKey::kDpiCount, count);
    SetConfigInt(store, profile, ConfigKey::kDpiFlag, count);
  } else {
    left_out.push_back(Named("dpi_count", count));
  }
  // The index is checked against the count now stored. That is the file's count when it was
  // accepted, else the old one. With count 3, index 2 is taken and index 3 is left out.
  const int stored_count = ConfigInt(store, profile, ConfigKey::kDpiCount);
  const int index = Number(xml, "dpi_index");
  if (index >= 0 && index < stored_count) {
    SetConfigInt(store, profile, ConfigKey::kDpiIndex, index);
  } else {
    left_out.push_back(Named("dpi_index", index));
  }
  const SensorDpiRow& sensor = SensorRowFor(rules.sensor_id);
  xml.IntoElem();
  for (int level = 0; level < kMaxDpiLevels; ++level) {
    const std::string element = "DPI" + std::to_string(level + 1);
    // A missing DPIn element leaves that level's stored value and colour alone.
    if (!xml.FindElem(element)) continue;
    // The DPI value is never refused; SnapTypedDpi fits it to the sensor's steps and range.
    SetConfigInt(store, profile, DpiValueKey(level), SnapTypedDpi(sensor, LeadingNumber(xml.GetAttrib("value"))));
    const int colour = Number(xml, "color");
    if (colour >= 0 && colour <= kMaxColour) {
      SetConfigInt(store, profile, DpiColourKey(level), colour);
    } else {
      left_out.push_back(element + " " + Named("color", colour));
    }
  }
  xml.OutOfElem();
}

void ImportMouse(XmlMarkup& xml, ConfigStore& store, int profile, const ProfileRules& rules, LeftOut& left_out) {
  xml.IntoElem();
  for (const MouseSetting& setting : MouseSettings()) {
    if (!xml.FindElem(setting.element)) continue;
    const int value = Number(xml, "value");
    if (const std::optional<int> accepted = setting.accept(value, rules)) {
      SetConfigInt(store, profile, setting.key, *accepted);
    } else {
      left_out.push_back(Named(setting.element, value));
    }
  }
  xml.OutOfElem();
}

}  // namespace

// Collects the key_value of every model button, the model's lighting modes, and the rate
// capability and sensor id the connection state reports.
ProfileRules CurrentProfileRules(const DeviceModel& model, const ConnectionState& state,
                                 ButtonValueRule button_values) {
  ProfileRules rules;
  for (const ModelButton& button : model.buttons) rules.buttons.push_back(button.key_value);
  rules.rate_capability = state.Info().rate_capability;
  rules.sensor_id = state.Info().sensor_id;
  rules.light_modes = model.light_modes;
  rules.button_values = std::move(button_values);
  return rules;
}

std::string ProfileDocument(ConfigStore& store, int profile, const std::string& shown_name) {
  return BuildDocument(store, profile, shown_name).ToString();
}

bool ExportProfile(ConfigStore& store, int profile, const std::string& shown_name, const std::filesystem::path& file) {
  return BuildDocument(store, profile, shown_name).Save(file);
}

// Every step runs in one transaction; a missing element skips its step, the
// later steps still run from the same level.
ProfileImport ImportProfileDocument(ConfigStore& store, int profile, const std::string& bytes, const std::string& title,
                                    const ProfileRules& rules) {
  ProfileImport result;
  XmlMarkup xml;
  if (!xml.LoadFromBuffer(bytes)) {
    result.problem = "not XML: " + xml.Error();
    return result;
  }
  if (!xml.FindElem("profile")) {
    result.problem = "no <profile> root";
    return result;
  }
  xml.IntoElem();
  // The lock is taken before the transaction and both last until return, so no other thread
  // touches the store mid-import.
  const ConfigStore::Lock lock = store.Hold();
  SQLiteAutoTransaction transaction(&store.Db());
  // Without <profileinfo> the result comes back with an empty problem, before anything is written.
  if (!xml.FindElem("profileinfo")) return result;
  // The profile takes the title passed in; the file's own name attribute is not read.
  StoreProfileName(store, profile, RepairedUtf8(title));
  xml.IntoElem();
  if (xml.FindElem("keyitems")) {
    ImportKeys(xml, store, profile, rules, result.left_out);
  } else {
    // A file without <keyitems> still clears the profile's assignments, as an empty <keyitems>
    // would.
    DeleteProfileKeys(store, profile);
  }
  // A missing <Lightitems>, <Mouse_DPI> or <Mouse> skips only its own step.
  if (xml.FindElem("Lightitems")) ImportLights(xml, store, profile, rules, result.left_out);
  if (xml.FindElem("Mouse_DPI")) ImportDpi(xml, store, profile, rules, result.left_out);
  if (xml.FindElem("Mouse")) ImportMouse(xml, store, profile, rules, result.left_out);
  return result;
}

ProfileImport ImportProfileFile(ConfigStore& store, int profile, const std::filesystem::path& file,
                                const ProfileRules& rules) {
  ProfileImport result;
  const std::optional<std::string> bytes = ReadSmallFile(file, result.problem);
  if (!bytes) return result;
  std::string title = file.filename().string();
  // The last four characters are cut whatever they are: "office.xml" gives "office". A name of
  // three characters or fewer is kept whole.
  if (title.size() >= 4) title.resize(title.size() - 4);
  return ImportProfileDocument(store, profile, *bytes, title, rules);
}

}  // namespace korvane
