/*
 * Reads a model definition file with a <mouse> root into a DeviceModel, one section at a time: the
 * picture, the menu and custom flags, the firmware sizes, the button list with its factory
 * assignments, and the light modes and defaults from <mouse_info>. A section writes its items only
 * when its element is found, so earlier values survive for absent elements. Rule breaks go to the
 * LoadReport. For defaults, CleanValue compares the problem count before and after a read and
 * drops the value if the count grew, so a bad default is left unset rather than corrected.
 * ParseRect turns a button's rect text into the two ends of its leader line.
 */
#include "catalog/model_definition.hpp"

#include <algorithm>

#include "catalog/xml_rules.hpp"
#include "common/colour.hpp"
#include "common/text.hpp"
#include "xml/xml_markup.hpp"

namespace korvane {

namespace fs = std::filesystem;

namespace {

constexpr std::array kMouseChildren{ChildRule{"image_file"}, ChildRule{"menu"},      ChildRule{"custom"},
                                    ChildRule{"firmware"},   ChildRule{"mouse_key"}, ChildRule{"mouse_info"}};
constexpr std::array kKeyChildren{ChildRule{"key", true}};
constexpr std::array kInfoChildren{ChildRule{"light_info", false, true},
                                   ChildRule{"dpi_info"},
                                   ChildRule{"report_rate"},
                                   ChildRule{"sleep_light"},
                                   ChildRule{"move_wakeup"},
                                   ChildRule{"move_closelight"}};
constexpr std::array kLightChildren{ChildRule{"light_1"}, ChildRule{"light_2"}, ChildRule{"light_3"},
                                    ChildRule{"light_4"}, ChildRule{"light_5"}, ChildRule{"light_6"}};
constexpr std::array kDpiChildren{ChildRule{"dpi_1"}, ChildRule{"dpi_2"}, ChildRule{"dpi_3"},
                                  ChildRule{"dpi_4"}, ChildRule{"dpi_5"}, ChildRule{"dpi_6"}};
constexpr std::array<std::string_view, 1> kImageAttribs{"mouse_img"};
constexpr std::array<std::string_view, 1> kMenuAttribs{"light"};
constexpr std::array<std::string_view, 4> kCustomAttribs{"show_dpitips", "show_savetips", "show_lod", "show_sensor"};
constexpr std::array<std::string_view, 3> kFirmwareAttribs{"url", "image_min", "image_max"};
constexpr std::array<std::string_view, 7> kKeyAttribs{"name",      "key_value", "direction", "rect",
                                                      "func_desc", "func_type", "func_value"};
constexpr std::array<std::string_view, 1> kEnableAttribs{"enable"};
constexpr std::array<std::string_view, 2> kDpiInfoAttribs{"default_dpi", "dpi_count"};
constexpr std::array<std::string_view, 2> kDpiAttribs{"value", "color"};
constexpr std::array<std::string_view, 1> kDefaultValueAttribs{"default_value"};
constexpr std::array<std::string_view, 1> kValueAttribs{"value"};

// The report_rate codes and sleep_light values a definition may name; OneOf reports any other
// value.
constexpr std::array kReportRateCodes{1, 2, 4, 8, 16, 32, 64};
constexpr std::array kSleepValues{6, 12, 30, 60, 120, 180};
constexpr int kMinDpi = 50;
constexpr int kMaxDpi = 30000;
// The highest button code, matching the 20 entries (0 to 19) of the button table.
constexpr int kMaxButtonCode = 19;

// Reads the number in 0..INT_MAX and then checks that it is in the list. A value outside the list
// is reported but still returned, and it is the added problem that makes CleanValue drop it. For
// example, default_value=3 for report_rate gives a problem and an unset rate.
int OneOf(const XmlMarkup& xml, std::string_view name, std::span<const int> allowed, const std::string& where,
          LoadReport& report) {
  const int value = NumberAttrib(xml, name, 0, 0x7FFFFFFF, where, report);
  if (std::find(allowed.begin(), allowed.end(), value) == allowed.end()) {
    report.Problem(where + " " + std::string(name) + "=" + std::to_string(value) + ": not an allowed value");
  }
  return value;
}

// Only 1 gives true; any other value also yields a problem from NumberAttrib when it is out of
// 0..1.
bool Flag(const XmlMarkup& xml, std::string_view name, const std::string& where, LoadReport& report) {
  return NumberAttrib(xml, name, 0, 1, where, report) == 1;
}

// The firmware address and the image sizes; a size not given keeps its
// default, and a range that holds no size is noted and replaced by the
// defaults.
void ReadFirmware(const XmlMarkup& xml, DeviceModel& model, LoadReport& report) {
  constexpr std::string_view kWhere = "mouse/firmware";
  CheckAttributes(xml, kFirmwareAttribs, kWhere, report);
  // The url is read even when empty, so it always replaces the previous model's address.
  model.firmware_url = xml.GetAttrib("url");
  FirmwareImageLimits limits;
  if (!xml.GetAttrib("image_min").empty()) {
    limits.min_bytes = NumberAttrib(xml, "image_min", 1, kFirmwareImageCeiling, kWhere, report);
  }
  if (!xml.GetAttrib("image_max").empty()) {
    limits.max_bytes = NumberAttrib(xml, "image_max", 1, kFirmwareImageCeiling, kWhere, report);
  }
  // The ceiling is 65536·16 = 1048576. Example: a file that gives only image_max=2048 keeps
  // min_bytes at 4096, which is above 2048, so the check fails and both limits go back to 4096 and
  // 1048576.
  if (limits.min_bytes < 1 || limits.max_bytes > kFirmwareImageCeiling || limits.min_bytes > limits.max_bytes) {
    report.Problem(std::string(kWhere) + " image_min=" + std::to_string(limits.min_bytes) +
                   " image_max=" + std::to_string(limits.max_bytes) + ": no image size lies in between");
    limits = {};
  }
  model.firmware_image = limits;
}

void ReadButtons(XmlMarkup& xml, DeviceModel& model, LoadReport& report) {
  xml.IntoElem();
  CheckChildren(xml, kKeyChildren, "mouse/mouse_key", report);
  // Unlike the other items, the button lists are cleared first, so a new <mouse_key> replaces the
  // old buttons instead of adding to them.
  model.buttons.clear();
  model.default_keys.clear();
  while (xml.FindElem("key")) {
    // Every key is pushed, so the number shown follows the key's place in the file.
    const std::string where = "mouse/mouse_key/key[" + std::to_string(model.buttons.size() + 1) + "]";
    CheckAttributes(xml, kKeyAttribs, where, report);
    ModelButton button;
    button.name_id = NumberAttrib(xml, "name", 1, 0xFFFF, where, report);
    button.key_value = NumberAttrib(xml, "key_value", 0, kMaxButtonCode, where, report);
    button.direction = NumberAttrib(xml, "direction", 0, 1, where, report);
    const std::string rect = xml.GetAttrib("rect");
    const LeaderLine line = ParseRect(rect);
    if (!line.strict) report.Problem(where + " rect=\"" + rect + "\": not three numbers a#b#c");
    button.leader_from = line.from;
    button.leader_to = line.to;
    button.func_desc_id = NumberAttrib(xml, "func_desc", 1, 0xFFFF, where, report);
    const bool duplicate = std::any_of(model.buttons.begin(), model.buttons.end(),
                                       [&](const ModelButton& b) { return b.key_value == button.key_value; });
    // A repeated key_value is reported, but both buttons are kept.
    if (duplicate) report.Problem(where + ": key_value " + std::to_string(button.key_value) + " is used twice");
    model.buttons.push_back(button);

    // default_keys runs parallel to buttons, one entry per key in the same order. The name and
    // func_desc attributes go in here as raw text, while ModelButton takes them as numeric ids.
    KeyAssignment key;
    key.key_code = button.key_value;
    key.layout_value = button.key_value;
    key.layout_desc = xml.GetAttrib("name");
    key.macro_type = NumberAttrib(xml, "func_type", 0, 255, where, report);
    // func_value may use up to 24 bits.
    key.macro_value = NumberAttrib(xml, "func_value", 0, 0xFFFFFF, where, report);
    key.macro_desc = xml.GetAttrib("func_desc");
    model.default_keys.push_back(key);
  }
  xml.OutOfElem();
}

void ReadLightModes(XmlMarkup& xml, DeviceModel& model, LoadReport& report) {
  // Without <light_info> the light_modes array is left as it was.
  if (!xml.FindElem("light_info")) return;
  xml.IntoElem();
  CheckChildren(xml, kLightChildren, "mouse/mouse_info/light_info", report);
  for (int mode = 1; mode <= kLightModes; ++mode) {
    const std::string name = "light_" + std::to_string(mode);
    // Each light_N is looked up by name; one that is absent keeps the mode's earlier flag.
    if (xml.FindElem(name)) {
      const std::string where = "mouse/mouse_info/light_info/" + name;
      CheckAttributes(xml, kEnableAttribs, where, report);
      model.light_modes[static_cast<std::size_t>(mode - 1)] = Flag(xml, "enable", where, report);
    }
  }
  xml.OutOfElem();
}

// A default is stored in every new profile and sent to the mouse, so one that
// breaks a rule is reported and left unset instead of being used.
template <typename Read>
std::optional<int> CleanValue(LoadReport& report, Read read) {
  const std::size_t problems = report.problems.size();
  const int value = read();
  return report.problems.size() == problems ? std::optional<int>(value) : std::nullopt;
}

void ReadDpiDefaults(XmlMarkup& xml, ModelDefaults& defaults, LoadReport& report) {
  const std::string info = "mouse/mouse_info/dpi_info";
  CheckAttributes(xml, kDpiInfoAttribs, info, report);
  defaults.dpi_count =
      CleanValue(report, [&] { return NumberAttrib(xml, "dpi_count", 1, kMaxDpiLevels, info, report); });
  defaults.default_dpi =
      CleanValue(report, [&] { return NumberAttrib(xml, "default_dpi", 0, kMaxDpiLevels - 1, info, report); });
  // default_dpi counts from 0 and dpi_count from 1. Example: default_dpi=3 with dpi_count=3 is
  // reported, and default_dpi is unset. The check runs only when both values survived.
  if (defaults.default_dpi && defaults.dpi_count && *defaults.default_dpi >= *defaults.dpi_count) {
    report.Problem(info + ": default_dpi is not below dpi_count");
    defaults.default_dpi.reset();
  }
  xml.IntoElem();
  CheckChildren(xml, kDpiChildren, info, report);
  for (int level = 1; level <= kMaxDpiLevels; ++level) {
    const std::string name = "dpi_" + std::to_string(level);
    if (!xml.FindElem(name)) continue;
    const std::string where = info + "/" + name;
    CheckAttributes(xml, kDpiAttribs, where, report);
    const auto k = static_cast<std::size_t>(level - 1);
    // An absent dpi_N leaves its level unset because defaults is fresh.
    defaults.dpi_value[k] =
        CleanValue(report, [&] { return NumberAttrib(xml, "value", kMinDpi, kMaxDpi, where, report); });
    const std::string colour = xml.GetAttrib("color");
    // The colour problem is added after the value's CleanValue, so a bad colour does not unset the
    // level's DPI value.
    defaults.dpi_colour[k] = StrictColourFromText(colour);
    if (!defaults.dpi_colour[k]) report.Problem(where + " color=\"" + colour + "\": not #RRGGBB");
  }
  xml.OutOfElem();
}

void ReadDefaults(XmlMarkup& xml, ModelDefaults& defaults, LoadReport& report) {
  const std::string info = "mouse/mouse_info";
  if (xml.FindElem("dpi_info")) ReadDpiDefaults(xml, defaults, report);
  if (xml.FindElem("report_rate")) {
    CheckAttributes(xml, kDefaultValueAttribs, info + "/report_rate", report);
    defaults.report_rate = CleanValue(
        report, [&] { return OneOf(xml, "default_value", kReportRateCodes, info + "/report_rate", report); });
  }
  if (xml.FindElem("sleep_light")) {
    CheckAttributes(xml, kValueAttribs, info + "/sleep_light", report);
    defaults.sleep_light =
        CleanValue(report, [&] { return OneOf(xml, "value", kSleepValues, info + "/sleep_light", report); });
  }
  if (xml.FindElem("move_wakeup")) {
    CheckAttributes(xml, kValueAttribs, info + "/move_wakeup", report);
    defaults.move_wakeup =
        CleanValue(report, [&] { return NumberAttrib(xml, "value", 0, 1, info + "/move_wakeup", report); });
  }
  if (xml.FindElem("move_closelight")) {
    CheckAttributes(xml, kValueAttribs, info + "/move_closelight", report);
    defaults.move_closelight =
        CleanValue(report, [&] { return NumberAttrib(xml, "value", 0, 1, info + "/move_closelight", report); });
  }
}

// <light_info> may stand anywhere among the children of <mouse_info>, so it
// is looked for from the start; the other children in their order.
void ReadMouseInfo(XmlMarkup& xml, DeviceModel& model, LoadReport& report) {
  xml.IntoElem();
  CheckChildren(xml, kInfoChildren, "mouse/mouse_info", report);
  ReadLightModes(xml, model, report);
  xml.OutOfElem();
  // Entering again starts the search from the first child, so ReadDefaults can find its elements
  // wherever <light_info> stood.
  xml.IntoElem();
  // The defaults are built in a fresh ModelDefaults and assigned whole. Any <mouse_info> therefore
  // replaces all earlier defaults, and those missing from this file end up unset, unlike the other
  // items of the model.
  ModelDefaults defaults;
  ReadDefaults(xml, defaults, report);
  model.defaults = defaults;
  xml.OutOfElem();
}

}  // namespace

LeaderLine ParseRect(std::string_view text) {
  // Each split takes the number before the first '#'; without '#' the
  // number is 0 and the whole text stays for the next split.
  auto split = [](std::string_view& rest, bool& strict) {
    const auto hash = rest.find('#');
    if (hash == std::string_view::npos) {
      strict = false;
      return 0;
    }
    const std::string_view part = rest.substr(0, hash);
    if (!ParseDecimal(part)) strict = false;
    rest.remove_prefix(hash + 1);
    return LeadingNumber(part);
  };
  LeaderLine line;
  line.strict = true;
  std::string_view rest = text;
  // Examples: "10#20#30" gives (10,30) -> (20,30), strict. "#20#30" gives a = 0 because
  // ParseDecimal rejects the empty part, so it is not strict. "10#x#30" gives b = 0, also not
  // strict.
  const int a = split(rest, line.strict);
  const int b = split(rest, line.strict);
  // c is what remains after both splits; trailing text such as "30px" still gives 30 but clears
  // strict.
  const int c = LeadingNumber(rest);
  if (!ParseDecimal(rest)) line.strict = false;
  line.from = {a, c};
  line.to = {b, c};
  return line;
}

fs::path ModelFilePath(const fs::path& resources, const std::string& device_attr) {
  return resources / "device" / (device_attr + ".xml");
}

bool ReadModelDefinition(const fs::path& file, DeviceModel& model, LoadReport& report) {
  XmlMarkup xml;
  // Returning false here happens before model is touched; once the root is found, the result is
  // true even when problems were reported.
  if (!LoadXmlFile(xml, file, "mouse", report)) return false;
  xml.IntoElem();
  CheckChildren(xml, kMouseChildren, "mouse", report);
  if (xml.FindElem("image_file")) {
    CheckAttributes(xml, kImageAttribs, "mouse/image_file", report);
    // The picture path is relative to the skin folder.
    model.picture = "device/" + RequiredAttrib(xml, "mouse_img", "mouse/image_file", report);
  }
  if (xml.FindElem("menu")) {
    CheckAttributes(xml, kMenuAttribs, "mouse/menu", report);
    model.light_page_shown = Flag(xml, "light", "mouse/menu", report);
  }
  if (xml.FindElem("custom")) {
    CheckAttributes(xml, kCustomAttribs, "mouse/custom", report);
    model.dpi_tip_shown = Flag(xml, "show_dpitips", "mouse/custom", report);
    model.save_tip_shown = Flag(xml, "show_savetips", "mouse/custom", report);
    model.lod_shown = Flag(xml, "show_lod", "mouse/custom", report);
    model.sensor_shown = Flag(xml, "show_sensor", "mouse/custom", report);
  }
  if (xml.FindElem("firmware")) ReadFirmware(xml, model, report);
  if (xml.FindElem("mouse_key")) ReadButtons(xml, model, report);
  if (xml.FindElem("mouse_info")) ReadMouseInfo(xml, model, report);
  return true;
}

// The report is discarded, so an unreadable file gives defaults with every value unset.
ModelDefaults ReadModelDefaultsFile(const fs::path& file) {
  DeviceModel model;
  LoadReport ignored;
  ReadModelDefinition(file, model, ignored);
  return model.defaults;
}

}  // namespace korvane
