/*
 * Runs the macro page: the list of stored macros, the selected macro's delay and play options, its
 * event list with an editor, and a key recorder. Route and RouteMenus bind each control and each
 * menu message to a method, and each method edits macros_ or events_, writes the store and
 * redraws. selected_ holds the chosen macro's id, 0 for none, and event_ holds the chosen event's
 * index. These must be kept in step with macros_ and events_ after each reload. Stored changes
 * that affect buttons push kTaskButtons onto the task queue. Imports run on a jthread, and their
 * result comes back through poster_ to ImportFinished.
 */
#include "app/macro_page.hpp"

#include <algorithm>
#include <array>
#include <string>

#include "app/export_outcome.hpp"
#include "common/text.hpp"
#include "common/text_ids.hpp"
#include "files/macro_files.hpp"
#include "macros/macro_file_limits.hpp"
#include "macros/macro_names.hpp"
#include "store/macro_table.hpp"
#include "ui/control_ids.hpp"
#include "ui/event_codes.hpp"
#include "ui/key_input.hpp"
#include "ui/message_box.hpp"
#include "ui/record_edit_dlg.hpp"
#include "ui/window_messages.hpp"
#include "worker/connection_state.hpp"
#include "worker/worker_events.hpp"

namespace korvane {

namespace {

using namespace ui::ctl;

// Commands of the insert menu and of the event list's menu.
namespace command {
// Values repeat across the groups (101 is a move, a key insert and a macro import) because each
// group's menu posts its own message, and that message picks the handler.
constexpr int kMoveTop = 100;
constexpr int kMoveUp = 101;
constexpr int kMoveDown = 102;
constexpr int kMoveBottom = 103;
constexpr int kClear = 104;
constexpr int kInsertKey = 101;
constexpr int kInsertDelay = 103;
constexpr int kInsertLeftClick = 105;
constexpr int kInsertMiddleClick = 106;
constexpr int kInsertRightClick = 107;
constexpr int kImportMacro = 101;
constexpr int kExportMacro = 102;
constexpr int kImportMacros = 105;
constexpr int kExportMacros = 106;
}  // namespace command

// Radio buttons in choice order: a button's index is the choice stored with the macro, and
// StartRecording casts the delay index straight to DelayMode.
constexpr std::array<int, 3> kDelayChoices{kDelayNone, kDelayRecorded, kDelayFixed};
constexpr std::array<int, 3> kPlayChoices{kPlayWhileHeld, kPlayToggle, kPlayTimes};
constexpr int kFixedChoice = 2;  // the third choice of either group takes its field
// These fill the delay field and the play-count field when the fixed choice is picked anew.
constexpr int kNewFixedDelay = 10;
constexpr int kNewPlayTimes = 1;

constexpr const char* kRecordIcon = "icon/icon_rec.png";
constexpr const char* kStopIcon = "icon/icon_stop_rec.png";

// Controls that change the macro or its events; disabled while recording.
constexpr std::array kEditingControls{kMacroList,     kMacroCreate,    kMacroDelete,   kMacroImport,   kMacroExport,
                                      kEventList,     kEventInsert,    kEventDelete,   kEventClear,    kDelayNone,
                                      kDelayRecorded, kDelayFixed,     kDelayField,    kPlayWhileHeld, kPlayToggle,
                                      kPlayTimes,     kPlayTimesField, kEventKeyField, kEventAction,   kEventDelayField,
                                      kEventUp,       kEventDown};

// Returns the index of the first checked radio; when none is checked it falls back to
// kFixedChoice, the third.
int CheckedChoice(const ui::Toolkit& toolkit, const std::array<int, 3>& radios) {
  for (std::size_t i = 0; i < radios.size(); ++i) {
    if (toolkit.IsChecked(radios[i])) return static_cast<int>(i);
  }
  return kFixedChoice;
}

}  // namespace

MacroPage::MacroPage(PageContext context) : ctx_(std::move(context)) {
  Route();
  RouteMenus();
  // Reloads only when the refresh mask holds the macro page's bit.
  ctx_.hooks.OnRefresh([this](unsigned pages) {
    if (pages & korvane::kMacroPage) Load();
  });
  // Texts and the list are redrawn in the new language, keeping the selected row.
  ctx_.hooks.OnLanguageChanged([this] {
    ShowTexts();
    const int index = ctx_.toolkit.Selection(kMacroList);
    ShowMacroList(index);
  });
  // A recording is stopped, and so stored, before a transient close.
  ctx_.hooks.OnCloseTransient([this] {
    if (Recording()) StopRecording();
  });
  ShowTexts();
}

void MacroPage::Route() {
  // Wraps an operation so it runs on a click only; other events are accepted and ignored, since
  // every route returns true.
  auto on_click = [](auto operation) {
    return [operation](int event, std::int64_t param) {
      if (event == ui::event::kClick) operation(param);
      return true;
    };
  };
  // For the macro list, param is the row index in clicks, edits and context menus.
  ctx_.main.RouteTo(kMacroList, [this](int event, std::int64_t param) {
    if (event == ui::event::kClick) SelectMacro(static_cast<int>(param));
    if (event == ui::event::kValueTyped) RenameMacro(static_cast<int>(param));
    if (event == ui::event::kContextMenu) OpenMacroMenu(static_cast<int>(param));
    return true;
  });
  ctx_.main.RouteTo(kMacroCreate, on_click([this](std::int64_t) { CreateMacro(); }));
  ctx_.main.RouteTo(kMacroDelete, on_click([this](std::int64_t) { DeleteMacro(); }));
  ctx_.main.RouteTo(kMacroImport, on_click([this](std::int64_t) { MacroFileCommand(command::kImportMacro); }));
  ctx_.main.RouteTo(kMacroExport, on_click([this](std::int64_t) { OpenExportMenu(); }));
  // Routes both radio groups together; i is the choice index that ChooseDelay and ChoosePlay
  // compare with kFixedChoice.
  for (int i = 0; i < static_cast<int>(kDelayChoices.size()); ++i) {
    ctx_.main.RouteTo(kDelayChoices[static_cast<std::size_t>(i)],
                      on_click([this, i](std::int64_t) { ChooseDelay(i); }));
    ctx_.main.RouteTo(kPlayChoices[static_cast<std::size_t>(i)], on_click([this, i](std::int64_t) { ChoosePlay(i); }));
  }
  // A click event on either field reads its typed value back through ReadOptionField.
  for (const int field : {kDelayField, kPlayTimesField}) {
    ctx_.main.RouteTo(field, on_click([this, field](std::int64_t) { ReadOptionField(field); }));
  }
  ctx_.main.RouteTo(kEventList, [this](int event, std::int64_t param) {
    if (event == ui::event::kClick) {
      // A negative row means a click on no row, which clears the event selection.
      SelectEvent(param >= 0 ? std::optional<std::size_t>(static_cast<std::size_t>(param)) : std::nullopt);
    }
    if (event == ui::event::kContextMenu) OpenEventMenu(static_cast<int>(param));
    return true;
  });
  ctx_.main.RouteTo(kEventInsert, on_click([this](std::int64_t) { OpenInsertMenu(); }));
  ctx_.main.RouteTo(kEventDelete, on_click([this](std::int64_t) { DeleteEvent(); }));
  ctx_.main.RouteTo(kEventClear, on_click([this](std::int64_t) { Move(command::kClear); }));
  ctx_.main.RouteTo(kEventUp, on_click([this](std::int64_t) { Move(command::kMoveUp); }));
  ctx_.main.RouteTo(kEventDown, on_click([this](std::int64_t) { Move(command::kMoveDown); }));
  ctx_.main.RouteTo(kRecord, [this](int event, std::int64_t param) {
    if (event == ui::event::kClick) ToggleRecording();
    // Key events reach the record control while recording, with an evdev code as param.
    if (event == ui::event::kKeyPressed || event == ui::event::kKeyReleased) RecordKey(event, param);
    return true;
  });
  ctx_.main.RouteTo(kEventKeyField, [this](int event, std::int64_t param) {
    OnEditorKeyField(event, param);
    return true;
  });
  ctx_.main.RouteTo(kEventDelayField, on_click([this](std::int64_t) { ApplyEditorDelay(); }));
  ctx_.main.RouteTo(kEventAction, on_click([this](std::int64_t index) { ApplyMouseAction(static_cast<int>(index)); }));
}

void MacroPage::RouteMenus() {
  // Menu items carry their command in wparam; the message tells which menu it came from.
  ctx_.main.OnMessage(ui::msg::kInsertMenuCommand, [this](std::int64_t wparam, std::int64_t) {
    Insert(static_cast<int>(wparam));
    return 0;
  });
  ctx_.main.OnMessage(ui::msg::kEventListCommand, [this](std::int64_t wparam, std::int64_t) {
    Move(static_cast<int>(wparam));
    return 0;
  });
  ctx_.main.OnMessage(ui::msg::kMacroFileCommand, [this](std::int64_t wparam, std::int64_t) {
    MacroFileCommand(static_cast<int>(wparam));
    return 0;
  });
}

void MacroPage::ShowTexts() {
  // The record button's text and icon follow the recording state, so this runs again on start and
  // stop.
  ctx_.toolkit.SetText(kRecord, ctx_.text(Recording() ? text_id::kRecordStop : text_id::kRecordStart));
  ctx_.toolkit.SetImage(kRecord, Recording() ? kStopIcon : kRecordIcon);
  ctx_.toolkit.SetTooltip(kEventKeyField, ctx_.text(text_id::kKeyFieldHint));
  // Mouse action items are rebuilt with each action's enum value as data, which ApplyMouseAction
  // casts back.
  ctx_.toolkit.ClearItems(kEventAction);
  for (const MouseAction action : kMouseActions) {
    ctx_.toolkit.AddItem(kEventAction, ui::TextItem(std::string(MouseActionName(action)), static_cast<int>(action)));
  }
  ShowEvents();
}

// --- the macro list ------------------------------------------------------------

void MacroPage::Load() {
  // A running recording is stopped, which stores its events, before the rows are reloaded; then
  // the first macro is selected, or none when the list is empty.
  if (Recording()) StopRecording();
  LoadMacroRows(ctx_.store, macros_);
  ShowMacroList(macros_.empty() ? -1 : 0);
}

// Rebuilds the rows from macros_, each carrying its macro id, then selects select_index; an index
// out of range selects nothing.
void MacroPage::ShowMacroList(int select_index) {
  ctx_.toolkit.ClearItems(kMacroList);
  for (const MacroHeader& macro : macros_) {
    ctx_.toolkit.AddItem(kMacroList, ui::TextItem(DisplayedMacroName(macro.name, ctx_.text), macro.macro_id));
  }
  SelectMacro(select_index);
}

void MacroPage::SelectMacro(int index) {
  const bool valid = index >= 0 && index < static_cast<int>(macros_.size());
  ctx_.toolkit.SetSelection(kMacroList, valid ? index : -1);
  // Every macro-bound action checks that selected_ is positive.
  selected_ = valid ? macros_[static_cast<std::size_t>(index)].macro_id : 0;
  // The event selection is reset before the new macro's events are loaded.
  events_.clear();
  event_.reset();
  if (valid) {
    ShowOptions(macros_[static_cast<std::size_t>(index)]);
    LoadEventRows(ctx_.store, selected_, events_);
  }
  ShowEvents();
  // EnableEditing keeps the editing controls off while a recording runs.
  EnableEditing(true);
}

bool MacroPage::MacroSelectedOrTell() {
  if (selected_ > 0) return true;
  ctx_.main.Message(text_id::kRecordStart, text_id::kSelectMacroFirst, ui::kMessageOk);
  return false;
}

void MacroPage::CreateMacro() {
  // A non-positive id means the store did not create the macro.
  const int id = korvane::CreateMacro(ctx_.store, ctx_.text, static_cast<int>(macros_.size()));
  if (id <= 0) {
    ctx_.main.Message(text_id::kNotSavedTitle, text_id::kNotSaved, ui::kMessageOk);
    return;
  }
  // Rows are reloaded from the store so the new macro appears in stored order; if its id is not
  // found, the index equals the size and nothing is selected.
  LoadMacroRows(ctx_.store, macros_);
  const auto made =
      std::find_if(macros_.begin(), macros_.end(), [id](const MacroHeader& m) { return m.macro_id == id; });
  ShowMacroList(static_cast<int>(made - macros_.begin()));
  ctx_.hooks.MacrosChanged();
}

// The buttons that play the macro keep it: they send their default until
// another function is assigned.
void MacroPage::DeleteMacro() {
  const int index = ctx_.toolkit.Selection(kMacroList);
  // The row comes from the list control and must match a real macro in macros_.
  if (index < 0 || index >= static_cast<int>(macros_.size()) || selected_ <= 0) return;
  if (!DeleteMacroRow(ctx_.store, selected_)) {
    ctx_.main.Message(text_id::kNotSavedTitle, text_id::kNotSaved, ui::kMessageOk);
    return;
  }
  macros_.erase(macros_.begin() + index);
  // The previous row is selected; deleting row 0 passes -1, so nothing stays selected.
  ShowMacroList(index - 1);
  ctx_.hooks.MacrosChanged();
  // Queues kTaskButtons so the buttons' tables are sent again.
  ctx_.queue.Push(kTaskButtons);
}

// An empty name (or one of spaces) puts the stored name back; a name takes
// at most as many characters as macro files and the command line allow.
void MacroPage::RenameMacro(int index) {
  const auto items = ctx_.toolkit.Items(kMacroList);
  if (index < 0 || index >= static_cast<int>(macros_.size()) || index >= static_cast<int>(items.size())) return;
  MacroHeader& macro = macros_[static_cast<std::size_t>(index)];
  // The edited text is cut by Utf8Prefix to at most kMaxMacroNameChars characters.
  const std::string typed = Utf8Prefix(items[static_cast<std::size_t>(index)].text, kMaxMacroNameChars);
  // Blank text never reaches the store; the rename is passed the current profile.
  const bool stored = !Trim(typed).empty() &&
                      korvane::RenameMacro(ctx_.store, macro.macro_id, typed, ctx_.state.current_profile.load());
  if (stored) {
    macro.name = typed;
    ctx_.toolkit.SetItem(kMacroList, index, ui::TextItem(DisplayedMacroName(macro.name, ctx_.text), macro.macro_id));
    ctx_.hooks.MacrosChanged();
    return;
  }
  // Only a refused non-blank name is reported; in every failing case the row shows the stored name
  // again.
  if (!Trim(typed).empty()) ctx_.main.Message(text_id::kNotSavedTitle, text_id::kNotSaved, ui::kMessageOk);
  ctx_.toolkit.SetItem(kMacroList, index, ui::TextItem(DisplayedMacroName(macro.name, ctx_.text), macro.macro_id));
}

// --- macro files -------------------------------------------------------------------

ui::MenuItem MacroPage::FileMenuItem(int text, int command) const {
  // Each file menu item posts kMacroFileCommand with its command, which MacroFileCommand handles.
  return ui::MenuItem{ctx_.text(text), ui::msg::kMacroFileCommand, command, 0};
}

void MacroPage::OpenMacroMenu(int index) {
  if (Recording()) return;
  // A right-click on another row first selects that macro.
  if (index >= 0 && index != ctx_.toolkit.Selection(kMacroList)) SelectMacro(index);
  // Import is always offered; the other entries need a selected macro.
  std::vector<ui::MenuItem> menu{FileMenuItem(text_id::kImport, command::kImportMacro)};
  if (selected_ > 0) {
    menu.push_back(FileMenuItem(text_id::kExport, command::kExportMacro));
    menu.push_back(FileMenuItem(text_id::kImportAllMacros, command::kImportMacros));
    menu.push_back(FileMenuItem(text_id::kExportAllMacros, command::kExportMacros));
  }
  ctx_.toolkit.ShowMenu(menu);
}

// The export button offers the selected macro or all of them; with no
// macro there is nothing to export.
void MacroPage::OpenExportMenu() {
  if (Recording() || selected_ <= 0) return;
  ctx_.toolkit.ShowMenu({FileMenuItem(text_id::kExport, command::kExportMacro),
                         FileMenuItem(text_id::kExportAllMacros, command::kExportMacros)});
}

// Either import reads both layouts, off the UI thread; the imported macros
// join the lists, the selection stays. A file that cannot be read or is
// refused imports nothing and says why.
void MacroPage::MacroFileCommand(int command) {
  if (Recording()) return;
  const std::vector<ui::FileFilter> filters{{"Macro", "*.xml"}};
  const int index = ctx_.toolkit.Selection(kMacroList);
  const bool has_macro = selected_ > 0 && index >= 0 && index < static_cast<int>(macros_.size());
  // A second import is ignored while one runs; both import commands open the same dialog and
  // differ only in its title.
  if ((command == command::kImportMacro || command == command::kImportMacros) && !importing_) {
    const auto file = ctx_.toolkit.OpenFileDialog(
        ctx_.text(command == command::kImportMacro ? text_id::kImport : text_id::kImportAllMacros), filters);
    if (file) ImportInBackground(*file);
  } else if (command == command::kExportMacro && has_macro) {
    const std::string shown = DisplayedMacroName(macros_[static_cast<std::size_t>(index)].name, ctx_.text);
    // The suggested file name is the displayed macro name plus .xml.
    const auto file = ctx_.toolkit.SaveFileDialog(ctx_.text(text_id::kExport), shown + ".xml", filters);
    if (file) TellExportOutcome(ctx_, text_id::kExport, ExportMacroA(ctx_.store, selected_, shown, *file), *file);
  } else if (command == command::kExportMacros && has_macro) {
    // Exporting all still needs a selected macro, as has_macro is checked for both exports.
    const auto file = ctx_.toolkit.SaveFileDialog(ctx_.text(text_id::kExportAllMacros), "macros.xml", filters);
    if (file) TellExportOutcome(ctx_, text_id::kExportAllMacros, ExportMacrosB(ctx_.store, *file), *file);
  }
}

void MacroPage::ImportInBackground(std::string file) {
  importing_ = true;
  if (import_.joinable()) import_.join();  // the previous import has posted its end already
  // The device type is read when the import starts and the file is moved into the thread; the
  // result is posted back so ImportFinished runs through poster_.
  import_ = std::jthread([this, file = std::move(file), type = ctx_.state.current_type.load()] {
    MacroImport imported = ImportMacroFile(ctx_.store, file, type);
    poster_.Post([imported = std::move(imported)](MacroPage& page) { page.ImportFinished(imported); });
  });
}

void MacroPage::ImportFinished(const MacroImport& imported) {
  // Clears the flag that MacroFileCommand checks, so another import may start.
  importing_ = false;
  if (!imported.ids.empty()) {
    // The list is rebuilt around the selected macro, leaving its events, the
    // editor and a recording that started meanwhile as they are.
    LoadMacroRows(ctx_.store, macros_);
    ctx_.toolkit.ClearItems(kMacroList);
    // selected stays -1 if the selected macro is no longer among the rows.
    int selected = -1;
    for (std::size_t i = 0; i < macros_.size(); ++i) {
      ctx_.toolkit.AddItem(kMacroList,
                           ui::TextItem(DisplayedMacroName(macros_[i].name, ctx_.text), macros_[i].macro_id));
      if (macros_[i].macro_id == selected_) selected = static_cast<int>(i);
    }
    ctx_.toolkit.SetSelection(kMacroList, selected);
    ctx_.hooks.MacrosChanged();
  }
  std::string message;
  // A refusal wins over a problem text; each reason fills its text's placeholders in the order
  // given, so too many macros fills count, then limit.
  if (imported.refused) {
    const MacroRefusal& refused = *imported.refused;
    const auto count = static_cast<long long>(refused.count);
    const auto limit = static_cast<long long>(refused.limit);
    const auto macro = static_cast<long long>(refused.macro);
    switch (refused.reason) {
      case MacroRefusal::Reason::kTooManyMacros:
        message = FillNumbers(ctx_.text(text_id::kImportTooManyMacros), {count, limit});
        break;
      case MacroRefusal::Reason::kNameTooLong:
        message = FillNumbers(ctx_.text(text_id::kImportNameTooLong), {macro, count, limit});
        break;
      case MacroRefusal::Reason::kTooManyEvents:
        message = FillNumbers(ctx_.text(text_id::kImportTooManyEvents), {macro, count, limit});
        break;
    }
    // The refused macro's name, when known, follows the reason.
    if (!refused.name.empty()) message += "\n\n" + refused.name;
  } else if (!imported.problem.empty()) {
    message = ctx_.text(text_id::kImportFailed) + "\n\n" + imported.problem;
  }
  if (!message.empty())
    ui::ShowMessageBox(ctx_.toolkit, ctx_.text, ctx_.text(text_id::kImport), message, ui::kMessageOk);
}

// --- the option groups -----------------------------------------------------------

void MacroPage::ShowOptions(const MacroHeader& header) {
  // Checks the radio of each stored choice; a field shows its number only for the fixed choice and
  // is otherwise left empty.
  const MacroOptionChoices choices = ChoicesOf(header);
  ctx_.toolkit.SetChecked(kDelayChoices[static_cast<std::size_t>(choices.delay_choice)], true);
  ctx_.toolkit.SetText(kDelayField, choices.delay_choice == kFixedChoice ? std::to_string(choices.delay_time) : "");
  ctx_.toolkit.SetChecked(kPlayChoices[static_cast<std::size_t>(choices.play_choice)], true);
  ctx_.toolkit.SetText(kPlayTimesField, choices.play_choice == kFixedChoice ? std::to_string(choices.play_times) : "");
}

void MacroPage::ChooseDelay(int choice) {
  // Picking the fixed choice fills the field with kNewFixedDelay; any other choice empties and
  // disables it. Either way the choice is stored at once.
  ctx_.toolkit.SetText(kDelayField, choice == kFixedChoice ? std::to_string(kNewFixedDelay) : "");
  ctx_.toolkit.SetEnabled(kDelayField, choice == kFixedChoice);
  ChangeMacroOptions();
}

void MacroPage::ChoosePlay(int choice) {
  ctx_.toolkit.SetText(kPlayTimesField, choice == kFixedChoice ? std::to_string(kNewPlayTimes) : "");
  ctx_.toolkit.SetEnabled(kPlayTimesField, choice == kFixedChoice);
  ChangeMacroOptions();
}

void MacroPage::ReadOptionField(int field) {
  const std::string text = ctx_.toolkit.GetText(field);
  // The typed text is parsed and the parsed value written back, so the field shows what is stored;
  // reading the play count depends on the current device type.
  const int value =
      field == kDelayField ? ReadDelayField(text) : ReadPlayCountField(text, ctx_.state.current_type.load());
  ctx_.toolkit.SetText(field, std::to_string(value));
  ChangeMacroOptions();
}

MacroOptionChoices MacroPage::PageChoices() const {
  // Choices are read from the controls, not from macros_, so they match what the page shows.
  MacroOptionChoices choices;
  choices.delay_choice = CheckedChoice(ctx_.toolkit, kDelayChoices);
  choices.delay_time = ReadDelayField(ctx_.toolkit.GetText(kDelayField));
  choices.play_choice = CheckedChoice(ctx_.toolkit, kPlayChoices);
  choices.play_times = ReadPlayCountField(ctx_.toolkit.GetText(kPlayTimesField), ctx_.state.current_type.load());
  return choices;
}

void MacroPage::ChangeMacroOptions() {
  // Nothing is stored unless selected_ names a macro in the list.
  const auto macro =
      std::find_if(macros_.begin(), macros_.end(), [this](const MacroHeader& m) { return m.macro_id == selected_; });
  if (macro == macros_.end()) return;
  const MacroOptionChoices choices = PageChoices();
  // On failure macros_ keeps the old options; on success the row is updated from the same choices.
  if (!StoreMacroOptions(ctx_.store, selected_, choices)) {
    ctx_.main.Message(text_id::kNotSavedTitle, text_id::kNotSaved, ui::kMessageOk);
    return;
  }
  *macro = WithChoices(*macro, choices);
  // How the macro plays is part of its button's table entry.
  ctx_.queue.Push(kTaskButtons);
}

// --- the event list --------------------------------------------------------------

void MacroPage::ShowEvents() {
  // Rows carry their index as data, and the selection is restored from event_.
  ctx_.toolkit.ClearItems(kEventList);
  for (std::size_t i = 0; i < events_.size(); ++i) {
    ctx_.toolkit.AddItem(kEventList, ui::TextItem(events_[i].desc, static_cast<int>(i)));
  }
  ctx_.toolkit.SetSelection(kEventList, event_ ? static_cast<int>(*event_) : -1);
  // The count shown is of encoded records, not of rows; a warning sign precedes it when the macro
  // would not fit the mouse, and it is hidden when no macro is selected.
  const std::size_t steps = EncodedRecords(events_);
  const std::string count = FillNumbers(ctx_.text(text_id::kEncodedEvents),
                                        {static_cast<long long>(steps), static_cast<long long>(kMaxMacroRecords)});
  ctx_.toolkit.SetText(kEncodedEvents, MacroFitsTheMouse(steps) ? count : "⚠ " + count);
  ctx_.toolkit.SetVisible(kEncodedEvents, selected_ > 0);
  ShowEditor();
}

void MacroPage::SelectEvent(std::optional<std::size_t> index) {
  event_ = index && *index < events_.size() ? index : std::nullopt;
  ctx_.toolkit.SetSelection(kEventList, event_ ? static_cast<int>(*event_) : -1);
  ShowEditor();
}

// A stored edit goes to the mouse when a button plays the macro; one that a
// button's macro could not hold is undone.
void MacroPage::StoreEvents() {
  if (selected_ > 0) {
    // kTooLongForItsButton reloads the stored rows, dropping the edit; a store failure leaves the
    // edited list shown.
    switch (StoreEventList(ctx_.store, selected_, events_)) {
      case EventListStored::kStored:
        ctx_.queue.Push(kTaskButtons);
        break;
      case EventListStored::kTooLongForItsButton:
        ctx_.main.Message(text_id::kPrimaryButtonTitle, text_id::kAssignedMacroTooLong, ui::kMessageOk);
        LoadEventRows(ctx_.store, selected_, events_);
        event_.reset();
        break;
      case EventListStored::kStoreFailed:
        ctx_.main.Message(text_id::kNotSavedTitle, text_id::kNotSaved, ui::kMessageOk);
        break;
    }
  }
  // The list is redrawn in every case, even with no macro selected.
  ShowEvents();
}

void MacroPage::OpenInsertMenu() {
  if (!MacroSelectedOrTell()) return;
  // A full list refuses before the menu opens; Insert checks again with the count the chosen kind
  // adds.
  if (events_.size() >= kInsertLimit) {
    ctx_.main.Message(text_id::kNoInsertTitle, text_id::kEventLimitReached, ui::kMessageOk);
    return;
  }
  const auto item = [this](int text, int command) {
    return ui::MenuItem{ctx_.text(text), ui::msg::kInsertMenuCommand, command, 0};
  };
  ctx_.toolkit.ShowMenu({item(text_id::kInsertLeftClick, command::kInsertLeftClick),
                         item(text_id::kInsertMiddleClick, command::kInsertMiddleClick),
                         item(text_id::kInsertRightClick, command::kInsertRightClick),
                         item(text_id::kInsertKey, command::kInsertKey),
                         item(text_id::kInsertDelay, command::kInsertDelay)});
}

// Inserted events take the clock's low 32 bits as their time stamp.
void MacroPage::Insert(int command) {
  if (selected_ <= 0 || Recording()) return;
  // Key strokes, delays and clicks each add their own count of events. The total is checked
  // against kInsertLimit before anything is inserted or the key dialog opens.
  const std::size_t adds = command == command::kInsertKey     ? kKeyStrokeEvents
                           : command == command::kInsertDelay ? kDelayEvents
                                                              : kClickEvents;
  if (events_.size() + adds > kInsertLimit) {
    ctx_.main.Message(text_id::kNoInsertTitle, text_id::kEventLimitReached, ui::kMessageOk);
    return;
  }
  const int stamp = static_cast<int>(static_cast<std::uint32_t>(ctx_.clock()));
  std::size_t first = 0;
  switch (command) {
    case command::kInsertKey: {
      // The key dialog may capture a mouse button instead, which becomes a click with its code;
      // closing it without input inserts nothing.
      ui::RecordEditDlg editor(ctx_.toolkit, ctx_.text);
      const std::optional<ui::CapturedInput> input = editor.Run();
      if (!input) return;
      first = input->mouse_button ? InsertClick(events_, event_, input->code, stamp)
                                  : InsertKeyStroke(events_, event_, input->code, input->name, stamp);
      break;
    }
    case command::kInsertDelay:
      first = InsertDelay(events_, event_, stamp);
      break;
    case command::kInsertLeftClick:
      first = InsertClick(events_, event_, kLeftButtonBits, stamp);
      break;
    case command::kInsertMiddleClick:
      first = InsertClick(events_, event_, kMiddleButtonBits, stamp);
      break;
    case command::kInsertRightClick:
      first = InsertClick(events_, event_, kRightButtonBits, stamp);
      break;
    default:
      return;
  }
  // The insert functions receive the previous selection; the index they return, of the first
  // inserted event, becomes the selection.
  event_ = first;
  StoreEvents();
}

void MacroPage::OpenEventMenu(int index) {
  if (selected_ <= 0 || Recording()) return;
  // A right-click selects its row; a click on no row opens no menu.
  SelectEvent(index >= 0 ? std::optional<std::size_t>(static_cast<std::size_t>(index)) : std::nullopt);
  if (!event_) return;
  const auto item = [this](int text, int command) {
    return ui::MenuItem{ctx_.text(text), ui::msg::kEventListCommand, command, 0};
  };
  ctx_.toolkit.ShowMenu({item(text_id::kMoveTop, command::kMoveTop), item(text_id::kMoveUp, command::kMoveUp),
                         item(text_id::kMoveDown, command::kMoveDown),
                         item(text_id::kMoveBottom, command::kMoveBottom)});
}

void MacroPage::Move(int command) {
  if (selected_ <= 0 || Recording()) return;
  // Clear needs no selected event; the moves do.
  if (command == command::kClear) {
    events_.clear();
    event_.reset();
    StoreEvents();
    return;
  }
  if (!event_) return;
  // Each move returns the event's new index, which stays selected.
  switch (command) {
    case command::kMoveTop:
      event_ = MoveToTop(events_, *event_);
      break;
    case command::kMoveUp:
      event_ = MoveUp(events_, *event_);
      break;
    case command::kMoveDown:
      event_ = MoveDown(events_, *event_);
      break;
    case command::kMoveBottom:
      event_ = MoveToBottom(events_, *event_);
      break;
    default:
      return;
  }
  StoreEvents();
}

void MacroPage::DeleteEvent() {
  if (selected_ <= 0 || Recording() || !event_) return;
  events_.erase(events_.begin() + static_cast<std::ptrdiff_t>(*event_));
  event_.reset();
  StoreEvents();
}

// --- the recorder ------------------------------------------------------------------

void MacroPage::ToggleRecording() {
  if (Recording()) {
    StopRecording();
  } else {
    StartRecording();
  }
}

// Keys come from the whole desktop where it lets the program listen; else
// only while the window is in front, which the page then says.
void MacroPage::StartRecording() {
  if (!MacroSelectedOrTell()) return;
  const MacroOptionChoices choices = PageChoices();
  event_.reset();
  // The delay choice index is cast to DelayMode; the recorder works on events_ directly, timed
  // from the current clock.
  recorder_.Start(events_, static_cast<DelayMode>(choices.delay_choice), choices.delay_time, ctx_.clock());
  // StartKeyRecording reports whether keys come from the whole desktop.
  const bool whole_desktop = ctx_.toolkit.StartKeyRecording(kRecord);
  ctx_.toolkit.SetText(kRecordNotice, whole_desktop ? "" : ctx_.text(text_id::kRecordsFocusOnly));
  ctx_.toolkit.SetVisible(kRecordNotice, !whole_desktop);
  ShowTexts();
  // ShowTexts switches the button to stop before editing is locked.
  EnableEditing(false);
}

// The closing delay is part of what is stored: the list shown is the macro.
void MacroPage::StopRecording() {
  // The recorder is stopped with the current time before the capture ends; storing comes last,
  // after the controls are unlocked.
  recorder_.Stop(ctx_.clock());
  ctx_.toolkit.StopKeyRecording();
  ctx_.toolkit.SetVisible(kRecordNotice, false);
  ShowTexts();
  EnableEditing(true);
  StoreEvents();
}

void MacroPage::RecordKey(int event, std::int64_t evdev_code) {
  if (!Recording()) return;
  const ui::PressedKey pressed = ui::KeyOfEvdev(ctx_.toolkit, static_cast<int>(evdev_code));
  // A key with no mapping gives 0 and is skipped.
  if (pressed.key == 0) return;
  const auto outcome = recorder_.Record(event == ui::event::kKeyPressed, pressed.key, pressed.name, ctx_.clock());
  // Any other outcome stops the recording, which stores it, and then reports the event limit.
  if (outcome == MacroRecorder::Outcome::kRecorded) {
    ShowEvents();
    return;
  }
  StopRecording();
  ctx_.main.Message(text_id::kEventLimitTitle, text_id::kEventLimitReached, ui::kMessageOk);
}

void MacroPage::EnableEditing(bool enabled) {
  // Controls are enabled only when asked and not recording; the list, create and import need no
  // selected macro, the rest do.
  const bool editing = enabled && !Recording();
  for (const int control : kEditingControls) {
    const bool always = control == kMacroList || control == kMacroCreate || control == kMacroImport;
    ctx_.toolkit.SetEnabled(control, editing && (always || selected_ > 0));
  }
  const MacroOptionChoices choices = PageChoices();
  // A field stays disabled unless its group has the fixed choice.
  if (choices.delay_choice != kFixedChoice) ctx_.toolkit.SetEnabled(kDelayField, false);
  if (choices.play_choice != kFixedChoice) ctx_.toolkit.SetEnabled(kPlayTimesField, false);
  // The record button ignores the recording state, so it stays usable to stop a recording.
  ctx_.toolkit.SetEnabled(kRecord, selected_ > 0);
}

// --- the event editor ----------------------------------------------------------------

// The editor shows the selected event's kind and, by kind, its key, its
// delay or its mouse action.
void MacroPage::ShowEditor() {
  // The editor is hidden while recording or when no valid event is selected.
  const MacroEvent* event = event_ && *event_ < events_.size() ? &events_[*event_] : nullptr;
  ctx_.toolkit.SetVisible(kEventEditor, event != nullptr && !Recording());
  if (event == nullptr) return;
  const std::optional<MouseAction> action = MouseActionOf(*event);
  const bool delay = event->type == kEventDelay;
  const bool key = event->type == kEventKeyDown || event->type == kEventKeyUp;
  // The kind box holds one item, the event's own kind with its type as data, so it shows the kind
  // without offering others.
  ctx_.toolkit.ClearItems(kEventKind);
  const int kind = delay ? text_id::kEventKindDelay : key ? text_id::kEventKindKey : text_id::kEventKindMouse;
  ctx_.toolkit.AddItem(kEventKind, ui::TextItem(ctx_.text(kind), event->type));
  ctx_.toolkit.SetSelection(kEventKind, 0);
  ctx_.toolkit.SetVisible(kEventKeyField, key);
  ctx_.toolkit.SetVisible(kEventDelayField, delay);
  ctx_.toolkit.SetVisible(kEventAction, action.has_value());
  if (key) ctx_.toolkit.SetText(kEventKeyField, std::string(EventName(*event)));
  if (delay) ctx_.toolkit.SetText(kEventDelayField, std::to_string(event->value));
  if (action) ctx_.toolkit.SelectData(kEventAction, static_cast<int>(*action));
}

// Focus starts a capture with nothing captured; a key pressed shows its
// name; losing the focus gives the captured key to the selected event's
// press and release.
void MacroPage::OnEditorKeyField(int event, std::int64_t param) {
  if (event == ui::event::kCaptureStarted) {
    captured_key_ = 0;
    captured_name_.clear();
    ctx_.toolkit.SetText(kEventKeyField, "");
  } else if (event == ui::event::kKeyPressed) {
    ui::PressedKey pressed = ui::KeyOfEvdev(ctx_.toolkit, static_cast<int>(param));
    if (pressed.key == 0) return;
    captured_key_ = pressed.key;
    captured_name_ = std::move(pressed.name);
    ctx_.toolkit.SetText(kEventKeyField, captured_name_);
  } else if (event == ui::event::kCaptureEnded) {
    if (!event_ || *event_ >= events_.size() || captured_key_ == 0 || captured_name_.empty()) {
      ShowEditor();
      return;
    }
    // ReplaceKey gets the selected event's delay_time with the captured key and name.
    // captured_key_ is then cleared, so a capture that ends without a new key press only redraws
    // the editor.
    ReplaceKey(events_, events_[*event_].delay_time, captured_key_, captured_name_);
    captured_key_ = 0;
    StoreEvents();
  }
}

void MacroPage::ApplyEditorDelay() {
  // Only a delay event takes the field; its parsed value replaces the event, which keeps its
  // delay_time.
  if (!event_ || *event_ >= events_.size() || events_[*event_].type != kEventDelay) return;
  MacroEvent& delay = events_[*event_];
  delay = DelayEvent(ReadDelayField(ctx_.toolkit.GetText(kEventDelayField)), delay.delay_time);
  StoreEvents();
}

void MacroPage::ApplyMouseAction(int index) {
  const auto items = ctx_.toolkit.Items(kEventAction);
  // index is the action box's row, and its data is the MouseAction value added in ShowTexts.
  if (!event_ || *event_ >= events_.size() || index < 0 || index >= static_cast<int>(items.size())) return;
  ReplaceMouseAction(events_, events_[*event_].delay_time,
                     static_cast<MouseAction>(items[static_cast<std::size_t>(index)].data));
  StoreEvents();
}

}  // namespace korvane
