/*
 * Maps a macro's header to and from the two option groups of the macro page, clamps and reads the
 * page's number fields, and writes macros to the configuration store. StoreEventList and
 * RenameMacro hold the store's lock and detect a database failure by comparing the store's failure
 * count before and after their writes, rather than checking each call.
 */
#include "macros/macro_store.hpp"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "common/text.hpp"
#include "macros/macro_names.hpp"
#include "store/config_store.hpp"
#include "store/key_table.hpp"
#include "store/macro_table.hpp"
#include "store/sqlite_transaction.hpp"

namespace korvane {

namespace {

constexpr int kMacroFunctionType = 4;  // a button assignment that plays a macro
constexpr int kFirstThreeDigitModel = 201;

}  // namespace

MacroOptionChoices ChoicesOf(const MacroHeader& header) {
  MacroOptionChoices choices;
  // A delay type outside 0..2 shows as the nearest choice; play_type 1 and 2 are choices 0 and 1,
  // and any other value is the times choice.
  choices.delay_choice = std::clamp(header.delay_type, 0, 2);
  choices.delay_time = header.delay_time;
  choices.play_choice = header.play_type == 1 ? 0 : header.play_type == 2 ? 1 : 2;
  choices.play_times = header.play_times;
  return choices;
}

MacroHeader WithChoices(MacroHeader header, const MacroOptionChoices& choices) {
  header.delay_type = std::clamp(choices.delay_choice, 0, 2);
  header.delay_time = choices.delay_time;
  header.play_type = choices.play_choice == 0 ? 1 : choices.play_choice == 1 ? 2 : 0;
  header.play_times = choices.play_choice == 2 ? choices.play_times : 1;
  return header;
}

int ClampFixedDelay(int milliseconds) { return std::clamp(milliseconds, 1, 10000); }

int ClampPlayCount(int times, int device_type) {
  return std::clamp(times, 1, device_type < kFirstThreeDigitModel ? 999 : 255);
}

// A non-empty field is clamped, so a leading number of 0 becomes 1 and 25000 becomes 10000.
int ReadDelayField(std::string_view text) { return Trim(text).empty() ? 10 : ClampFixedDelay(LeadingNumber(text)); }

int ReadPlayCountField(std::string_view text, int device_type) {
  return Trim(text).empty() ? 1 : ClampPlayCount(LeadingNumber(text), device_type);
}

bool StoreMacroOptions(ConfigStore& store, int macro_id, const MacroOptionChoices& choices) {
  MacroHeader header;
  if (!LoadMacroRow(store, macro_id, header)) return false;
  return UpdateMacroRow(store, macro_id, WithChoices(header, choices));
}

int CreateMacro(ConfigStore& store, const TextLookup& text, int listed) {
  return InsertMacroRow(store, NewMacroName(text, listed));
}

EventListStored StoreEventList(ConfigStore& store, int macro_id, const EventList& list) {
  const ConfigStore::Lock lock = store.Hold();
  // The encoded size divided by kMacroRecordSize gives the record count. The check runs before the
  // transaction and the delete, so a refused list removes nothing.
  if (!MacroFitsTheMouse(EncodeMacroEvents(list).size() / kMacroRecordSize) && MacroPlayedByAButton(store, macro_id))
    return EventListStored::kTooLongForItsButton;
  const std::uint64_t failures = store.Failures();
  SQLiteAutoTransaction transaction(&store.Db());
  DeleteEventRows(store, macro_id);
  // The rows are a copy, so the caller's list keeps its own macro_id and record_index values.
  std::vector<MacroEvent> rows = list;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    rows[i].macro_id = macro_id;
    rows[i].record_index = static_cast<int>(i);
  }
  InsertEventRows(store, rows);
  return store.Failures() == failures ? EventListStored::kStored : EventListStored::kStoreFailed;
}

bool RenameMacro(ConfigStore& store, int macro_id, const std::string& name, int profile) {
  const ConfigStore::Lock lock = store.Hold();
  const std::uint64_t failures = store.Failures();
  std::vector<KeyAssignment> rows;
  LoadKeyAssignments(store, profile, rows);
  for (const KeyAssignment& row : rows) {
    // Only buttons of type 4 whose value is this macro's id get the new name as their description,
    // and these are written before the macro row itself.
    if (row.macro_type == kMacroFunctionType && row.macro_value == macro_id) {
      StoreKeyDescription(store, profile, row.key_code, name);
    }
  }
  RenameMacroRow(store, macro_id, name);
  return store.Failures() == failures;
}

}  // namespace korvane
