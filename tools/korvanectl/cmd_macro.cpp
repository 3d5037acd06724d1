// The macro command: lists macros, shows one, creates, renames and deletes
// them, sets their options and replaces their events, through the same
// operations the macro page uses. Recording is done on the page: a terminal
// sees no key releases.
#include <CLI/CLI.hpp>
#include <iostream>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "cli_help.hpp"
#include "cli_json.hpp"
#include "cli_options.hpp"
#include "cli_session.hpp"
#include "commands.hpp"
#include "common/text.hpp"
#include "files/macro_event_words.hpp"
#include "files/macro_files.hpp"
#include "macros/macro_events.hpp"
#include "macros/macro_file_limits.hpp"
#include "macros/macro_names.hpp"
#include "macros/macro_store.hpp"
#include "setting_command.hpp"
#include "store/config_store.hpp"
#include "store/key_table.hpp"
#include "store/macro_table.hpp"
#include "stored_settings.hpp"

namespace korvane::cli {

namespace {

using Json = nlohmann::ordered_json;

// Builds the JSON object that list, show and the options confirmation share. Keys come out in the
// order written because Json is ordered_json. The name is passed through DisplayedMacroName with
// the language lookup, so it can differ from the raw stored name.
Json HeaderJson(const MacroHeader& header, const TextLookup& text) {
  return {{"id", header.macro_id},           {"name", DisplayedMacroName(header.name, text)},
          {"play_type", header.play_type},   {"play_times", header.play_times},
          {"delay_type", header.delay_type}, {"delay_time", header.delay_time}};
}

// Runs an operation on the model's database; when it refuses or the
// database fails, prints its one line and returns its code.
ExitCode WithStore(const CliOptions& options, const std::function<Change(CliSession&)>& operation) {
  ExitCode result = ExitCode::kSuccess;
  // ConnectSession writes its own exit code into result when it fails. A null session therefore
  // returns that code untouched, and the operation is never run.
  auto session = ConnectSession(options, result);
  if (!session) return result;
  // Takes a snapshot of the store's failure count before the operation runs. A write that failed
  // without the operation returning a refusal still makes the count grow, and that case is turned
  // into a kFile failure below.
  const std::uint64_t failures = session->Store().Failures();
  Change refused = operation(*session);
  if (!refused && session->Store().Failures() != failures) {
    refused = Failure("the settings database " + session->Store().Path() + " did not take the change", ExitCode::kFile);
  }
  // A refusal from the operation takes precedence over the database check. Both kinds end up in
  // Fail, which prints them the same way.
  if (refused) result = Fail(*refused);
  // The session is finished on every path that got one, refused or not, and only after the
  // operation and the failure check.
  CliSession::Finish(std::move(session));
  return result;
}

// Checks run in a fixed order. A name of only spaces is reported as empty rather than reaching the
// other checks, and UTF-8 validity is tested before length so MacroNameFits only sees valid text.
// Returns nullopt when all three pass.
Change CheckName(const std::string& name) {
  if (Trim(name).empty()) return "the name must not be empty";
  if (!IsValidUtf8(name)) return "the name is not valid UTF-8 text";
  if (!MacroNameFits(name))
    return "a macro name may have at most " + std::to_string(kMaxMacroNameChars) + " characters";
  return std::nullopt;
}

// A macro a button plays goes to the mouse with its changes; the mouse not
// taking them is told as a setting command tells it.
Change SendIfPlayed(CliSession& session, const CliOptions& options, int id) {
  // Nothing to send, and no failure, when no button plays the macro or the connection mode is
  // negative. The stored change stands either way.
  if (!MacroPlayedByAButton(session.Store(), id) || session.Manager().GetConnectionMode() < 0) return std::nullopt;
  // A true result from Run ends here without waiting. Otherwise the mouse gets up to
  // sync_wait_seconds to take the queued payloads.
  if (session.Run(kTaskButtons)) return std::nullopt;
  const std::vector<PayloadKey> unsent = session.WaitForMouse(std::chrono::seconds(options.sync_wait_seconds));
  // An empty list means every payload reached the mouse.
  if (unsent.empty()) return std::nullopt;
  // The database already holds the change, so the failure carries kMouse rather than kFile.
  return Failure("the mouse has not taken " + UnsentText(session, unsent) +
                     "; the change is stored and will be sent when the mouse is back",
                 ExitCode::kMouse);
}

// Fills the caller's header as a side effect. The options command later builds its choices from
// that loaded header.
Change CheckMacro(ConfigStore& store, int id, MacroHeader& header) {
  if (!LoadMacroRow(store, id, header)) return "no macro " + std::to_string(id);
  return std::nullopt;
}

// The macros are read as stored; reading never waits for the mouse.
ExitCode RunList(const CliOptions& options) {
  // Read-only: goes through ReadStoredSettings, not WithStore, so no failure-count check or mouse
  // send applies.
  return ReadStoredSettings(options, [&](StoredSettings& session) -> Change {
    const TextLookup text = session.Context().Language().Lookup();
    std::vector<MacroHeader> headers;
    LoadMacroRows(session.Store(), headers);
    Json out = Json::array();
    for (const MacroHeader& header : headers) {
      EventList events;
      // Each macro's events are loaded separately, only to count them and their encoded size.
      LoadEventRows(session.Store(), header.macro_id, events);
      Json item = HeaderJson(header, text);
      item["events"] = events.size();
      // "events" counts list entries. "records" counts the device events the encoding makes, and
      // only that number is measured against kMaxMacroRecords.
      item["records"] = EncodedRecords(events);
      // JSON mode gathers every macro into one array printed after the loop. Text mode prints one
      // line per macro as it goes.
      if (options.json) {
        out.push_back(item);
      } else {
        std::cout << header.macro_id << "  " << item["name"].get<std::string>() << "  (" << events.size() << " events, "
                  << EncodedRecords(events) << " of " << kMaxMacroRecords << " device events)\n";
      }
    }
    // With no macros stored, JSON mode prints an empty array and text mode prints nothing.
    if (options.json) std::cout << JsonText(out, 2) << '\n';
    return std::nullopt;
  });
}

ExitCode RunShow(const CliOptions& options, int id) {
  return ReadStoredSettings(options, [&](StoredSettings& session) -> Change {
    MacroHeader header;
    // An unknown id is refused before anything is printed.
    if (auto refused = CheckMacro(session.Store(), id, header)) return refused;
    EventList events;
    LoadEventRows(session.Store(), id, events);
    Json out = HeaderJson(header, session.Context().Language().Lookup());
    // "events" is always present, as an empty array for a macro without events.
    out["events"] = Json::array();
    for (const MacroEvent& event : events) {
      out["events"].push_back({{"type", event.type}, {"value", event.value}, {"desc", event.desc}});
    }
    if (options.json) {
      std::cout << JsonText(out, 2) << '\n';
      return std::nullopt;
    }
    // The text form takes the name from the JSON already built, so it is the displayed name, not
    // the stored one.
    std::cout << id << "  " << out["name"].get<std::string>() << "\n  play_type = " << header.play_type
              << "\n  play_times = " << header.play_times << "\n  delay_type = " << header.delay_type
              << "\n  delay_time = " << header.delay_time << '\n';
    // Text output shows only each event's description; type and value appear only in JSON.
    for (const MacroEvent& event : events) std::cout << "  " << event.desc << '\n';
    return std::nullopt;
  });
}

ExitCode RunEvents(const CliOptions& options, int id, const std::vector<std::string>& words) {
  return WithStore(options, [&](CliSession& session) -> Change {
    // Snapshot taken before this command writes, so the confirmation below is printed only when
    // the database took the events.
    const std::uint64_t failures = session.Store().Failures();
    MacroHeader header;
    if (auto refused = CheckMacro(session.Store(), id, header)) return refused;
    EventList list;
    // stamp is passed by reference to every AppendEventWord call, so each word sees what the
    // earlier words left in it.
    int stamp = 0;
    for (const std::string& word : words) {
      // The first bad word refuses the whole command. Nothing is stored, because StoreEventList
      // has not run yet.
      if (auto refused = AppendEventWord(list, word, stamp)) return *refused;
    }
    // The size limit applies to the parsed list and is checked before anything is written.
    if (list.size() > kInsertLimit) {
      return "a macro holds at most " + std::to_string(kInsertLimit) + " events; these make " +
             std::to_string(list.size());
    }
    // StoreEventList itself refuses an over-long list when a button plays the macro. Only that
    // result is turned into a refusal here.
    if (StoreEventList(session.Store(), id, list) == EventListStored::kTooLongForItsButton) {
      return "a button plays macro " + std::to_string(id) + ", and these events make " +
             std::to_string(EncodedRecords(list)) + " mouse steps, more than its " + std::to_string(kMaxMacroRecords) +
             "; nothing was changed";
    }
    // Told only once the database has them (WithStore checks it after).
    if (session.Store().Failures() == failures) {
      const int records = EncodedRecords(list);
      PrintConfirmation(
          options, Confirm("macro_events",
                           "macro " + std::to_string(id) + ": " + std::to_string(list.size()) + " events, " +
                               std::to_string(records) + " of " + std::to_string(kMaxMacroRecords) + " device events",
                           {{"id", id}, {"events", list.size()}, {"records", records}}));
      // The confirmation is already printed at this point. A mouse that does not take the change
      // still yields a kMouse failure, while the events stay stored.
      return SendIfPlayed(session, options, id);
    }
    // Reached only when the failure count grew. Returning no refusal lets WithStore report the
    // database failure as kFile.
    return std::nullopt;
  });
}

// --delay none|recorded|fixed:MS and --play times:N|mode1|mode2.
Change ApplyOptionWords(MacroOptionChoices& choices, const std::string& delay, const std::string& play,
                        int device_type) {
  // An empty word leaves that part of choices as loaded, so `--play mode1` alone keeps the stored
  // delay. Delay choice 0 is none, 1 is recorded and 2 is fixed.
  if (delay == "none" || delay == "recorded") {
    choices.delay_choice = delay == "none" ? 0 : 1;
  } else if (delay.starts_with("fixed:") && ParseDecimal(delay.substr(6))) {
    choices.delay_choice = 2;
    choices.delay_time = ReadDelayField(delay.substr(6));
  } else if (!delay.empty()) {
    // Delay is checked before play, so a bad --delay is the one reported. choices is the caller's
    // copy, so a refusal stores nothing.
    return "--delay takes none, recorded or fixed:MS";
  }
  if (play == "mode1" || play == "mode2") {
    // mode1 maps to 0 and mode2 to 1. times:N maps to 2, and its count is read with the device
    // type.
    choices.play_choice = play == "mode1" ? 0 : 1;
  } else if (play.starts_with("times:") && ParseDecimal(play.substr(6))) {
    choices.play_choice = 2;
    choices.play_times = ReadPlayCountField(play.substr(6), device_type);
  } else if (!play.empty()) {
    // Any other non-empty word, such as "twice", is refused.
    return "--play takes times:N, mode1 or mode2";
  }
  return std::nullopt;
}

// The options in the words --delay and --play take.
std::string OptionWords(const MacroOptionChoices& choices) {
  // Spells the choices back in the words ApplyOptionWords takes. Any value other than 0 or 1 is
  // spelled with its number. Example: delay 2 with time 25 and play 2 with 3 times give "delay
  // fixed:25, play times:3".
  const std::string delay = choices.delay_choice == 0   ? "none"
                            : choices.delay_choice == 1 ? "recorded"
                                                        : "fixed:" + std::to_string(choices.delay_time);
  const std::string play = choices.play_choice == 0   ? "mode1"
                           : choices.play_choice == 1 ? "mode2"
                                                      : "times:" + std::to_string(choices.play_times);
  return "delay " + delay + ", play " + play;
}

}  // namespace

void AddMacroCommand(CLI::App& app, CliOptions& options, ExitCode& exit_code) {
  auto* macro = app.add_subcommand(
      "macro", "List the macros, or show, create, rename, delete one, set its options or events (record on the page)");
  macro->group(kProfilesGroup);
  SetExamples(*macro, {{"korvanectl macro", "every macro with its size"},
                       {"korvanectl macro create Spray", "a new macro; prints its id"},
                       {"korvanectl button 4 macro 1", "button 4 plays macro 1"}});
  // Zero or one subcommand is allowed. With none, the macro command's own callback lists the
  // macros.
  macro->require_subcommand(0, 1);
  macro->callback([macro, &options, &exit_code] {
    // Does nothing when a subcommand was given; that subcommand's callback sets exit_code.
    if (macro->get_subcommands().empty()) exit_code = RunList(options);
  });

  // Option storage is held in shared_ptrs captured by value, so it outlives this function. options
  // and exit_code are captured by reference and must outlive the parse.
  auto show_id = std::make_shared<int>(0);
  auto* show = macro->add_subcommand("show", "One macro's options and events");
  SetExamples(*show, {{"korvanectl macro show 1", "macro 1's options and events"}});
  show->add_option("ID", *show_id, "Macro id as listed")->required();
  show->callback([&options, &exit_code, show_id] { exit_code = RunShow(options, *show_id); });

  auto create_name = std::make_shared<std::string>();
  auto* create = macro->add_subcommand("create", "A new macro; prints its id");
  SetExamples(*create, {{"korvanectl macro create Spray", "prints the new macro's id"},
                        {"korvanectl macro create", "named by the next default name"}});
  create->add_option("NAME", *create_name, "Its name (by default the next default name)");
  create->callback([&options, &exit_code, create_name, create] {
    exit_code = WithStore(options, [&](CliSession& session) -> Change {
      int id = 0;
      // count("NAME") tells an omitted name from a given one. An explicitly given blank name is
      // checked and refused, while an omitted name takes the default path.
      if (create->count("NAME") > 0) {
        if (auto refused = CheckName(*create_name)) return refused;
        id = InsertMacroRow(session.Store(), *create_name);
      } else {
        std::vector<MacroHeader> headers;
        LoadMacroRows(session.Store(), headers);
        // Passes the number of macros currently stored, read just before, to CreateMacro.
        id = CreateMacro(session.Store(), session.Context().Language().Lookup(), static_cast<int>(headers.size()));
      }
      // An id of zero or less is treated as the database refusing the new row.
      if (id <= 0) {
        return Failure("the settings database " + session.Store().Path() + " did not take the macro", ExitCode::kFile);
      }
      // Prints only the id, so a script can capture it.
      std::cout << id << '\n';
      return std::nullopt;
    });
  });

  auto rename_id = std::make_shared<int>(0);
  auto rename_name = std::make_shared<std::string>();
  auto* rename = macro->add_subcommand("rename", "Rename a macro (and the descriptions of its buttons)");
  SetExamples(*rename, {{"korvanectl macro rename 1 Burst", "macro 1 named Burst"}});
  rename->add_option("ID", *rename_id, "Macro id")->required();
  rename->add_option("NAME", *rename_name, "New name")->required();
  rename->callback([&options, &exit_code, rename_id, rename_name] {
    exit_code = WithStore(options, [&](CliSession& session) -> Change {
      MacroHeader header;
      // Existence is checked before the name, so an unknown id is reported even when the name is
      // also bad.
      if (auto refused = CheckMacro(session.Store(), *rename_id, header)) return refused;
      if (auto refused = CheckName(*rename_name)) return refused;
      const std::uint64_t failures = session.Store().Failures();
      // Passes the current profile along with the new name.
      RenameMacro(session.Store(), *rename_id, *rename_name, session.State().current_profile);
      // Prints no confirmation if the write failed; WithStore reports that failure.
      if (session.Store().Failures() == failures) {
        PrintConfirmation(options,
                          Confirm("macro_name", "macro " + std::to_string(*rename_id) + ": named " + *rename_name,
                                  {{"id", *rename_id}, {"name", *rename_name}}));
      }
      return std::nullopt;
    });
  });

  auto delete_id = std::make_shared<int>(0);
  auto* remove = macro->add_subcommand("delete", "Delete a macro; buttons that play it keep their assignment");
  SetExamples(*remove, {{"korvanectl macro delete 1", "macro 1 deleted"}});
  remove->add_option("ID", *delete_id, "Macro id")->required();
  remove->callback([&options, &exit_code, delete_id] {
    exit_code = WithStore(options, [&](CliSession& session) -> Change {
      MacroHeader header;
      // An unknown id is refused before anything is deleted.
      if (auto refused = CheckMacro(session.Store(), *delete_id, header)) return refused;
      const std::uint64_t failures = session.Store().Failures();
      DeleteMacroRow(session.Store(), *delete_id);
      // As with rename, the confirmation appears only when the delete left no new failure.
      if (session.Store().Failures() == failures) {
        PrintConfirmation(options, Confirm("macro_deleted", "macro " + std::to_string(*delete_id) + ": deleted",
                                           {{"id", *delete_id}}));
      }
      return std::nullopt;
    });
  });

  auto options_id = std::make_shared<int>(0);
  auto delay = std::make_shared<std::string>();
  auto play = std::make_shared<std::string>();
  auto* set_options = macro->add_subcommand("options", "Set how a macro records delays and plays");
  SetExamples(*set_options, {{"korvanectl macro options 1 --delay fixed:25 --play times:3",
                              "25 ms between events, played three times"},
                             {"korvanectl macro options 1 --play mode1", "repeats while the button is held"}});
  set_options->add_option("ID", *options_id, "Macro id")->required();
  set_options->add_option("--delay", *delay, "none, recorded or fixed:MS (1 to 10000)");
  set_options->add_option("--play", *play, "times:N, mode1 or mode2");
  set_options->callback([&options, &exit_code, options_id, delay, play] {
    exit_code = WithStore(options, [&](CliSession& session) -> Change {
      MacroHeader header;
      if (auto refused = CheckMacro(session.Store(), *options_id, header)) return refused;
      // Starts from the stored choices, so only the options given on the command line change.
      MacroOptionChoices choices = ChoicesOf(header);
      // The play count is read against the current device type.
      if (auto refused = ApplyOptionWords(choices, *delay, *play, session.State().current_type)) return refused;
      const std::uint64_t failures = session.Store().Failures();
      UpdateMacroRow(session.Store(), *options_id, WithChoices(header, choices));
      MacroHeader stored;
      // Re-reads the row, so the confirmation and its JSON show what the database holds rather
      // than what was asked for. If either the write or the re-read fails, nothing is printed.
      if (session.Store().Failures() == failures && LoadMacroRow(session.Store(), *options_id, stored)) {
        PrintConfirmation(
            options,
            Confirm("macro_options", "macro " + std::to_string(*options_id) + ": " + OptionWords(ChoicesOf(stored)),
                    HeaderJson(stored, session.Context().Language().Lookup())));
        return SendIfPlayed(session, options, *options_id);
      }
      return std::nullopt;
    });
  });

  auto events_id = std::make_shared<int>(0);
  auto words = std::make_shared<std::vector<std::string>>();
  auto* events = macro->add_subcommand(
      "events", "Replace a macro's events: down:KEY up:KEY click:BUTTON press:BUTTON release:BUTTON wait:MS");
  SetExamples(*events, {{"korvanectl macro events 1 down:Ctrl down:A wait:30 up:A up:Ctrl click:left",
                         "Ctrl+A, 30 ms, a left click"}});
  events->add_option("ID", *events_id, "Macro id")->required();
  // Being required and a vector, EVENT takes every remaining positional word, in order.
  events->add_option("EVENT", *words, "Events in play order (BUTTON: left, right, middle, back, forward)")->required();
  events->callback([&options, &exit_code, events_id, words] { exit_code = RunEvents(options, *events_id, *words); });

  auto export_id = std::make_shared<int>(0);
  auto export_file = std::make_shared<std::string>();
  auto all_file = std::make_shared<std::string>();
  auto* export_macro =
      macro->add_subcommand("export", "Write a macro to a file (ID FILE), or every macro (--all FILE)");
  SetExamples(*export_macro, {{"korvanectl macro export 1 spray.xml", "macro 1 to spray.xml"},
                              {"korvanectl macro export --all macros.xml", "every macro to macros.xml"}});
  auto* id_option = export_macro->add_option("ID", *export_id, "Macro id");
  auto* file_option = export_macro->add_option("FILE", *export_file, "The file to write");
  auto* all_option =
      export_macro->add_option("--all", *all_file, "Write every macro, under their stored names, to this file");
  // --all cannot be combined with ID or FILE, so the two export forms cannot be mixed.
  all_option->excludes(id_option)->excludes(file_option);
  export_macro->callback([&options, &exit_code, export_id, export_file, all_file, all_option, file_option] {
    exit_code = ReadStoredSettings(options, [&](StoredSettings& session) -> Change {
      if (all_option->count() > 0) {
        std::vector<MacroHeader> headers;
        // The headers are loaded only to count them for the message; ExportMacrosB does the
        // writing.
        LoadMacroRows(session.Store(), headers);
        if (!ExportMacrosB(session.Store(), *all_file))
          return Failure(*all_file + ": cannot be written", ExitCode::kFile);
        PrintWritten(options, std::to_string(headers.size()) + " macros", *all_file, {{"macros", headers.size()}});
        return std::nullopt;
      }
      // Without --all, a file must be named.
      if (file_option->count() == 0) return "give a macro id and a file, or --all FILE";
      MacroHeader header;
      if (auto refused = CheckMacro(session.Store(), *export_id, header)) return refused;
      // The single-macro export is written under the displayed name, while --all writes the stored
      // names.
      const std::string shown = DisplayedMacroName(header.name, session.Context().Language().Lookup());
      if (!ExportMacroA(session.Store(), *export_id, shown, *export_file)) {
        return Failure(*export_file + ": cannot be written", ExitCode::kFile);
      }
      PrintWritten(options, "macro " + std::to_string(*export_id) + " (" + shown + ")", *export_file,
                   {{"id", *export_id}, {"name", shown}});
      return std::nullopt;
    });
  });

  auto import_file = std::make_shared<std::string>();
  auto* import_macros =
      macro->add_subcommand("import", "Add the macros of a macro file (either layout); prints their ids");
  SetExamples(*import_macros, {{"korvanectl macro import spray.xml", "prints the new macros' ids"}});
  import_macros->add_option("FILE", *import_file, "The file to read")->required();
  import_macros->callback([&options, &exit_code, import_file] {
    exit_code = WithStore(options, [&](CliSession& session) -> Change {
      const MacroImport imported = ImportMacroFile(session.Store(), *import_file, session.State().current_type);
      // A file-level problem is a kFile failure. A refusal carries its own text and the default
      // code.
      if (!imported.problem.empty()) return Failure(*import_file + ": " + imported.problem, ExitCode::kFile);
      if (imported.refused) return *import_file + ": " + imported.refused->Text();
      // One new id per line, in the order ImportMacroFile returned them.
      for (const int id : imported.ids) std::cout << id << '\n';
      return std::nullopt;
    });
  });
}

}  // namespace korvane::cli
