// The button command: lists what every button does and assigns functions
// through the operations the buttons page uses.
#include <CLI/CLI.hpp>
#include <iostream>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "button_words.hpp"
#include "buttons/button_assignments.hpp"
#include "cli_help.hpp"
#include "cli_json.hpp"
#include "cli_options.hpp"
#include "cli_session.hpp"
#include "commands.hpp"
#include "common/text.hpp"
#include "common/text_ids.hpp"
#include "keys/key_names.hpp"
#include "macros/macro_names.hpp"
#include "setting_command.hpp"
#include "store/macro_table.hpp"
#include "stored_settings.hpp"

namespace korvane::cli {

namespace {

// Joins the words with ", " in table order and leaves the values out; for the dpi group this gives
// "up, down, cycle".
std::string Join(const Words& words) {
  std::string text;
  for (const auto& [word, value] : words) text += (text.empty() ? "" : ", ") + word;
  return text;
}

// The place of a view in the returned list is the button number the command takes, counted from 1.
std::vector<ButtonView> Buttons(const SettingsView& view, const std::vector<KeyAssignment>& default_keys) {
  const TextLookup text = view.language.Lookup();
  return LoadButtonViews(view.store, view.profile, default_keys, text,
                         [&text](const std::string& name) { return DescribedMacroName(name, text); });
}

// The same list for a connected session, from its current view and the defaults of the model it
// holds. Both the assignment and its confirmation call this, so N picks the same button in each.
std::vector<ButtonView> Buttons(CliSession& session) {
  return Buttons(session.View(), session.Model().Get().default_keys);
}

// One button as JSON, with the stored type and both values beside the description. The listing and
// the confirmation of an assignment share this shape.
nlohmann::ordered_json ButtonJson(int number, const ButtonView& view) {
  const KeyAssignment& a = view.assignment;
  return {{"number", number},       {"name", view.name},        {"type", a.macro_type},
          {"value", a.macro_value}, {"value2", a.macro_value2}, {"description", view.description}};
}

// What the buttons do as stored; never waits for the mouse.
ExitCode RunList(const CliOptions& options) {
  // Reads the database only. The counter numbers the views in list order, so the first button
  // listed is 1, the same N that an assignment takes. With --json the array is printed once, after
  // every button, indented by 2.
  return ReadStoredSettings(options, [&](StoredSettings& settings) -> std::optional<Failure> {
    nlohmann::ordered_json out = nlohmann::ordered_json::array();
    int number = 0;
    for (const ButtonView& view : Buttons(settings.View(), settings.Model().default_keys)) {
      const KeyAssignment& a = view.assignment;
      ++number;
      if (options.json) {
        out.push_back(ButtonJson(number, view));
      } else {
        std::cout << number << "  " << view.name << ": " << view.description << "  (type " << a.macro_type << ", "
                  << a.macro_value << ", " << a.macro_value2 << ")\n";
      }
    }
    if (options.json) std::cout << JsonText(out, 2) << '\n';
    return std::nullopt;
  });
}

// The words after "button N", turned into one assignment.
Change Assign(CliSession& session, const ButtonTarget& target, int key_code, const std::vector<std::string>& args) {
  const TextLookup text = session.Context().Language().Lookup();
  const std::string& kind = args.at(0);
  // Turns the outcome of a store operation into a Change: nullopt when stored, a user text for a
  // refusal, and a Failure with exit kFile when the database did not take the write. The return
  // after the switch covers any value outside the listed cases.
  const auto refused = [&](AssignResult result) -> Change {
    switch (result) {
      case AssignResult::kStored:
        return std::nullopt;
      case AssignResult::kPrimaryButton:
        return text(text_id::kPrimaryButtonLocked);
      case AssignResult::kMacroTooLong:
        return text(text_id::kMacroTooLong);
      case AssignResult::kNothingToStore:
        return "a key combination needs a key or a modifier";
      case AssignResult::kStoreFailed:
        return Failure("the settings database did not take the change", ExitCode::kFile);
    }
    return std::nullopt;
  };
  // A group word needs exactly one more word from its table. For example, "media mute" finds value
  // 8 and then the function offered for the group's type with that value, whose text is stored as
  // the description.
  if (const auto group = FunctionWords().find(kind); group != FunctionWords().end()) {
    const auto& [type, words] = group->second;
    for (const auto& [word, value] : words) {
      if (args.size() != 2 || args[1] != word) continue;
      for (const FunctionItem& item : OfferedFunctions(type)) {
        if (item.value == value)
          return refused(AssignFunction(target, key_code, type, value, FunctionItemText(item, text)));
      }
    }
    // Reached when the word count is wrong, when the word is not in the table, or when no offered
    // function has its value; each gets the same list of words.
    return kind + " takes one of: " + Join(words);
  }
  if (kind == "key" && args.size() == 2) {
    const ParsedCombination parsed = ParseCombination(args[1]);
    if (!parsed.combination) {
      std::string names;
      for (const auto name : AcceptedKeyNames()) names += (names.empty() ? "" : ", ") + std::string(name);
      // An unknown key name gets every accepted name listed in the message.
      return "unknown key \"" + parsed.unknown + "\"; modifiers: Ctrl, Shift, Alt, Win; keys: " + names;
    }
    return refused(AssignKeyCombination(target, key_code, *parsed.combination));
  }
  if (kind == "repeat" && args.size() == 3) {
    // Both counts go through LeadingNumber, as the button number does.
    return refused(AssignRepeat(target, key_code, LeadingNumber(args[1]), LeadingNumber(args[2]),
                                text(text_id::kRepeatDescription)));
  }
  if (kind == "macro" && args.size() == 2) {
    MacroHeader macro;
    // The macro must exist as a row in the store; its id and name are what the button stores and
    // shows.
    if (!LoadMacroRow(target.store, LeadingNumber(args[1]), macro)) return "no macro " + args[1];
    return refused(AssignFunction(target, key_code, kFunctionMacro, macro.macro_id, macro.name));
  }
  if (kind == "disable" && args.size() == 1) {
    return refused(AssignDisabled(target, key_code, text(text_id::kDisableButton)));
  }
  if (kind == "reset" && args.size() == 1) {
    // Reset has no refusal outcome; only a failed database write is reported.
    if (!ResetKey(target, key_code)) return Failure("the settings database did not take the change", ExitCode::kFile);
    return std::nullopt;
  }
  // Any other word, or a known word with the wrong number of values, ends here.
  return "unknown button function \"" + kind + "\"; see korvanectl button --help";
}

// The footer's forms spell out the words of FunctionWords by hand, so a word added to that table
// must be added here too.
constexpr const char* kForms =
    "Forms:\n"
    "  button                          every button and its function\n"
    "  button N mouse left|right|middle|back|forward|wheel-up|wheel-down|triple\n"
    "  button N key COMBO              e.g. Ctrl+Shift+A, RWin, F13, \"Num Enter\"\n"
    "  button N media player|play-pause|stop|previous|next|volume-up|volume-down|mute\n"
    "  button N dpi up|down|cycle      button N special 1|2\n"
    "  button N repeat FIRST SECOND    FIRST 5..255, SECOND 0..255\n"
    "  button N system brightness-up|brightness-down|calculator|computer|browser-home|mail|\n"
    "                  show-desktop|task-view|copy|paste|cut\n"
    "  button N macro MACRO_ID         button N disable\n"
    "  button N reset                  button reset-all\n"
    "N counts the buttons as listed, from 1; button 1 is the primary button and keeps its function.";

}  // namespace

void AddButtonCommand(CLI::App& app, CliOptions& options, ExitCode& exit_code) {
  auto* button = app.add_subcommand("button", "List the buttons' functions, or give a button a function");
  button->group(kSettingsGroup);
  // Puts the forms before whatever footer the command already has.
  button->footer(std::string(kForms) + "\n\n" + button->get_footer());
  SetExamples(*button, {{"korvanectl button", "every button and what it does"},
                        {"korvanectl button 4 key Ctrl+Shift+A", "button 4 types Ctrl+Shift+A"},
                        {"korvanectl button 5 media mute", "button 5 mutes the sound"},
                        {"korvanectl button reset-all", "every button back to the model's default"}});
  // Held through a shared pointer so the vector outlives this function; the callback runs after
  // parsing, when this frame is gone.
  auto args = std::make_shared<std::vector<std::string>>();
  button->add_option("ARGS", *args, "N FUNCTION [VALUES], or reset-all");
  button->callback([args, &options, &exit_code] {
    if (args->empty()) {
      exit_code = RunList(options);
      return;
    }
    // reset-all is the only one-word form that changes settings; every other form needs at least N
    // and a function word.
    if (args->size() == 1 && args->front() == kResetAllButtons) {
      exit_code = RunSettingCommand(
          options,
          [](CliSession&, const SettingsTarget& target) -> Change {
            const ButtonTarget buttons{target.store, target.state, target.queue};
            if (!ResetAllKeys(buttons)) {
              return Failure("the settings database did not take the change", ExitCode::kFile);
            }
            return std::nullopt;
          },
          [](CliSession&) {
            return Confirm("buttons", "buttons: every button back to the model's default", {{"reset", true}});
          });
      return;
    }
    if (args->size() < 2) throw CLI::ValidationError("button", "expected N FUNCTION [VALUES]");
    // Only the leading number is taken here; whether it is in range is checked inside the change,
    // once the button list is known.
    const int number = LeadingNumber(args->front());
    const std::vector<std::string> rest(args->begin() + 1, args->end());
    exit_code = RunSettingCommand(
        options,
        [number, rest](CliSession& session, const SettingsTarget& target) -> Change {
          const std::vector<ButtonView> buttons = Buttons(session);
          // The range comes from the current model's button list, so which numbers are valid
          // depends on the model.
          if (number < 1 || number > static_cast<int>(buttons.size())) {
            return "the button must be 1 to " + std::to_string(buttons.size());
          }
          const ButtonTarget button_target{target.store, target.state, target.queue};
          // The assignment is addressed by the button's key code, not by its position in the list.
          return Assign(session, button_target, buttons[number - 1].key_code, rest);
        },
        [number](CliSession& session) {
          // The confirmation reads the button list afresh and shows the same number and JSON shape
          // as the listing; at() throws rather than reading past the end.
          const ButtonView view = Buttons(session).at(static_cast<std::size_t>(number - 1));
          return Confirm("button", "button " + std::to_string(number) + " (" + view.name + "): " + view.description,
                         ButtonJson(number, view));
        });
  });
}

}  // namespace korvane::cli
