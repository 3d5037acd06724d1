/*
 * Maps each option's long name and each positional argument's name to what the shell should offer
 * for its value. Option rules are looked up by name alone. Positional rules first try the command
 * path paired with the name, then the name alone, so one name such as "N" can mean different
 * ranges under different commands. Word lists are built from the rate, sleep, light, DPI and
 * profile limits when the static maps are first used. An unknown name gives nullopt, which is not
 * the same as a kNothing rule for free text.
 */
#include "completion_rules.hpp"

#include <map>
#include <utility>

#include "catalog/model_definition.hpp"
#include "performance/lighting_model.hpp"
#include "performance/rate_model.hpp"
#include "performance/sensor_power_model.hpp"
#include "profiles/profile_manager.hpp"

namespace korvane::cli {

namespace {

// Produces every integer from first to last inclusive as a word, e.g. Numbers(1, 3) gives "1" "2"
// "3"; if first is greater than last, the list is empty but the kind is still kWords.
CompletionRule Numbers(int first, int last) {
  CompletionRule rule{CompletionKind::kWords};
  for (int number = first; number <= last; ++number) rule.words.push_back(std::to_string(number));
  return rule;
}

CompletionRule Words(std::vector<std::string> words) { return {CompletionKind::kWords, std::move(words)}; }

// Uses the rates OfferedRates gives for kAllRatesCapability, written as plain hertz numbers.
CompletionRule Rates() {
  CompletionRule rule{CompletionKind::kWords};
  for (const RateEntry& rate : OfferedRates(kAllRatesCapability)) rule.words.push_back(std::to_string(rate.hertz));
  return rule;
}

CompletionRule SleepMinutes() {
  CompletionRule rule{CompletionKind::kWords};
  for (const SleepChoice& choice : kSleepChoices) rule.words.push_back(std::to_string(choice.minutes));
  return rule;
}

// The offered words are the numeric mode values, not mode names, so the argument is completed as a
// number.
CompletionRule LightModeNumbers() {
  CompletionRule rule{CompletionKind::kWords};
  for (const LightModeInfo& mode : LightModes()) rule.words.push_back(std::to_string(mode.mode));
  return rule;
}

}  // namespace

std::optional<CompletionRule> OptionCompletion(std::string_view option) {
  // Built once, on the first call. Entries written as {} are kNothing: the option is known and
  // takes free text, so the script generator does not report it as missing a rule.
  static const std::map<std::string_view, CompletionRule> rules{
      {"--resources", {CompletionKind::kFolders}},
      {"--data-dir", {CompletionKind::kFolders}},
      {"--hid", {CompletionKind::kHid}},
      {"--sync-wait", {}},
      {"--seconds", {}},
      {"--model", {CompletionKind::kModels}},
      {"--file", {CompletionKind::kFiles}},
      {"--all", {CompletionKind::kFiles}},
      {"--brightness", Numbers(0, kMaxLightLevel)},
      {"--speed", Numbers(0, kMaxLightLevel)},
      {"--colour", {}},
      {"--delay", Words({"none", "recorded", "fixed:"})},
      {"--play", Words({"times:", "mode1", "mode2"})},
  };
  // An option absent from the map yields nullopt, which the caller reports as an option without a
  // rule.
  const auto rule = rules.find(option);
  if (rule == rules.end()) return std::nullopt;
  return rule->second;
}

std::optional<CompletionRule> PositionalCompletion(std::string_view path, std::string_view name) {
  // Names that mean the same wherever they appear.
  static const std::map<std::string_view, CompletionRule> by_name{
      {"FILE", {CompletionKind::kFiles}},
      {"ID", {CompletionKind::kMacroIds}},
      {"MODEL", {CompletionKind::kModels}},
      {"NAME", {}},
      {"VALUE", {}},
      {"RRGGBB", {}},
      {"EVENT", {}},
      {"MS", {}},
      {"HZ", Rates()},
      {"K", Numbers(1, kMaxDpiLevels)},
      {"MM", Numbers(1, 2)},
      {"MINUTES", SleepMinutes()},
      {"STATE", Words({"on", "off"})},
      {"MODE", LightModeNumbers()},
      {"ARGS", {CompletionKind::kButtonArgs}},
  };
  // Names whose meaning depends on the command.
  static const std::map<std::pair<std::string_view, std::string_view>, CompletionRule> by_command{
      {{"profile", "N"}, Numbers(1, kProfileCount)},
      {{"profile rename", "N"}, Numbers(1, kProfileCount)},
      {{"dpi count", "N"}, Numbers(1, kMaxDpiLevels)},
  };
  // The command-specific pair is tried first so it wins over the generic name. For example, path
  // "dpi count" with "N" gives 1 to kMaxDpiLevels. "N" under any other path falls through to
  // by_name, which has no "N", so the result is nullopt.
  if (const auto rule = by_command.find({path, name}); rule != by_command.end()) return rule->second;
  if (const auto rule = by_name.find(name); rule != by_name.end()) return rule->second;
  return std::nullopt;
}

}  // namespace korvane::cli
