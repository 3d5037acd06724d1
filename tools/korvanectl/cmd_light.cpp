// The light command: the lighting effect, its brightness, speed and colours,
// changed through the lighting page's model.
#include <CLI/CLI.hpp>
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "cli_help.hpp"
#include "cli_options.hpp"
#include "cli_session.hpp"
#include "commands.hpp"
#include "common/colour.hpp"
#include "common/text.hpp"
#include "performance/lighting_model.hpp"
#include "setting_command.hpp"
#include "settings_text.hpp"

namespace korvane::cli {

namespace {

// Holds the parsed arguments of light: the mode text as typed, optional brightness and speed, and
// the colour strings in the order given. The option bindings and the callbacks share it.
struct LightRequest {
  std::string mode;
  std::optional<int> brightness;
  std::optional<int> speed;
  std::vector<std::string> colours;
};

// Lowercases each byte of a copy. The cast through unsigned char keeps std::tolower defined for
// bytes above 127. Only single-byte case is folded, so non-ASCII letters in a caption must match
// exactly.
std::string Lower(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
  return text;
}

// The mode a number (0..5) or a caption in the current language names.
std::optional<LightModeInfo> FindMode(CliSession& session, const std::string& text) {
  for (const LightModeInfo& mode : LightModes()) {
    // A mode is chosen either by its decimal number or by its caption compared without case. The
    // first mode in LightModes order that matches wins; for example "2" picks mode 2, and "always
    // on" matches a caption "Always on".
    if (text == std::to_string(mode.mode) ||
        Lower(text) == Lower(session.Context().Language().GetText(mode.caption_text))) {
      return mode;
    }
  }
  return std::nullopt;
}

// Everything is checked before anything is stored, so a refused request
// changes nothing.
Change ApplyLight(const LightRequest& request, CliSession& session, const SettingsTarget& target) {
  const DeviceModel model = session.Model().Get();
  if (!model.light_page_shown) return "this model has no lighting";
  const auto mode = FindMode(session, request.mode);
  if (!mode) return "no lighting mode " + request.mode;
  if (request.brightness && !(mode->config_func & kLightBrightness)) return "this mode has no brightness";
  if (request.speed && !(mode->config_func & kLightSpeed)) return "this mode has no speed";
  // The seven-slot flag is tested first and gives kLightColours slots. Otherwise a free-colour
  // flag gives one slot, and otherwise there are none. Fewer colours than slots are accepted; more
  // are refused on the next line.
  const std::size_t slots = mode->config_func & kLightSevenSlots   ? kLightColours
                            : mode->config_func & kLightFreeColour ? 1
                                                                   : 0;
  if (request.colours.size() > slots) return "this mode takes " + std::to_string(slots) + " colour(s)";
  std::vector<int> colours;
  for (const std::string& text : request.colours) {
    const auto colour = ColourArgument(text);
    if (!colour) return "the colour " + text + " is not six hexadecimal digits RRGGBB (# may lead)";
    colours.push_back(*colour);
  }
  // Default light rows for the current profile are ensured before any light setting is written.
  EnsureDefaultLightRows(target.store, target.state.current_profile, model.light_modes);
  // The mode is changed first, so the brightness, speed and colours below apply to the newly
  // chosen mode. If the change is refused, none of them is set.
  if (!ChangeLightMode(target, mode->mode)) return "this model does not offer that mode";
  if (request.brightness) SetLightBrightness(target, *request.brightness);
  if (request.speed) SetLightSpeed(target, *request.speed);
  // Each colour goes to the slot of its position: the first --colour to slot 0, the second to slot
  // 1, and so on.
  for (std::size_t slot = 0; slot < colours.size(); ++slot) {
    ApplyLightColour(target, colours[slot], static_cast<int>(slot));
  }
  return std::nullopt;
}

// The active effect as stored once the mouse has it.
Confirmation LightingDone(CliSession& session, const std::string& lead) {
  const std::optional<nlohmann::ordered_json> row = ActiveLightRow(session.View());
  // With no active row stored, the confirmation names the mouse's own lighting and reports mode as
  // null.
  if (!row) return Confirm("lighting", "lighting: " + lead + "the mouse's own", {{"mode", nullptr}});
  nlohmann::ordered_json fields = *row;
  // The active field is dropped from the reported fields, while the text is still built from the
  // full row.
  fields.erase("active");
  return Confirm("lighting", "lighting: " + lead + LightRowText(*row), fields);
}

}  // namespace

void AddLightCommand(CLI::App& app, CliOptions& options, ExitCode& exit_code) {
  auto* light = app.add_subcommand("light", "Set the lighting effect, or reset it to the mouse's own");
  light->group(kSettingsGroup);
  SetExamples(*light, {{"korvanectl light 2 --brightness 3 --speed 1 --colour FF0000 --colour 00FF00",
                        "breathing in red and green"},
                       {"korvanectl light \"Always on\" --colour 0080FF", "a mode by its name"},
                       {"korvanectl light reset", "the mouse's own lighting"}});
  // Either no subcommand or only reset may follow, so light MODE works on its own.
  light->require_subcommand(0, 1);
  // The request is shared between the option bindings and the callback, so it outlives this
  // function until parsing fills it.
  auto request = std::make_shared<LightRequest>();
  light->add_option("MODE", request->mode, "Mode number 0 to 5, or its name in the current language");
  light->add_option("--brightness", request->brightness, "0 to 4")->check(CLI::Range(0, kMaxLightLevel));
  light->add_option("--speed", request->speed, "0 to 4")->check(CLI::Range(0, kMaxLightLevel));
  light->add_option("--colour", request->colours, "RRGGBB or #RRGGBB; several for a mode with colour slots");
  auto* reset = light->add_subcommand("reset", "Let the mouse restore its lighting defaults");
  SetExamples(*reset, {{"korvanectl light reset", "the mouse's own lighting"}});
  reset->callback([&options, &exit_code] {
    exit_code = RunSettingCommand(
        options,
        [](CliSession& session, const SettingsTarget& target) -> Change {
          if (!session.Model().Get().light_page_shown) return "this model has no lighting";
          target.queue.Push(kTaskLightingRestore);
          return std::nullopt;
        },
        [](CliSession& session) { return LightingDone(session, "back to the mouse's defaults: "); });
  });
  light->callback([light, request, &options, &exit_code] {
    // This parent callback also runs when reset was given; returning here leaves reset's own
    // callback as the only action.
    if (!light->get_subcommands().empty()) return;
    // MODE is optional to the parser so that reset can stand alone. Without reset, a missing mode
    // is raised as a required-argument error.
    if (request->mode.empty()) throw CLI::RequiredError("MODE or reset");
    exit_code = RunSettingCommand(
        options,
        [request](CliSession& session, const SettingsTarget& target) { return ApplyLight(*request, session, target); },
        [](CliSession& session) { return LightingDone(session, ""); });
  });
}

}  // namespace korvane::cli
