/*
 * Turns the buttons page's choices into rows of the current profile in the settings store, then
 * queues the worker's buttons task so the mouse is sent the table as the store now holds it. Every
 * assignment goes through Store, which refuses the primary button and queues only after the row
 * was taken. Each public Assign function first applies its own refusal, such as a macro too long
 * for the mouse or an empty key combination. Resets judge success by reading the store back, and
 * LoadButtonViews overlays stored rows on the model's defaults for display.
 */
#include "buttons/button_assignments.hpp"

#include "common/text.hpp"
#include "macros/macro_encoding.hpp"
#include "store/key_table.hpp"
#include "store/macro_table.hpp"
#include "worker/connection_state.hpp"
#include "worker/task_queue.hpp"

namespace korvane {

namespace {

// The macro counts as its encoded size in device records: encoded byte length divided by
// kMacroRecordSize, judged by MacroFitsTheMouse. The image builder measures a macro the same way,
// so refusing it here and leaving it out of the image agree.
bool MacroFits(ConfigStore& store, int macro_id) {
  std::vector<MacroEvent> events;
  LoadEventRows(store, macro_id, events);
  return MacroFitsTheMouse(EncodeMacroEvents(events).size() / kMacroRecordSize);
}

AssignResult Store(const ButtonTarget& target, int key_code, int type, int value, int value2,
                   const std::string& description) {
  // Checked here so every path refuses button 0, including AssignRepeat and AssignDisabled, which
  // have no check of their own.
  if (key_code == kPrimaryButton) return AssignResult::kPrimaryButton;
  const ButtonTarget& s = target;
  KeyAssignment row;
  row.profile = s.state.current_profile;
  row.key_code = key_code;
  row.macro_type = type;
  row.macro_value = value;
  row.macro_value2 = value2;
  row.macro_desc = description;
  // A failed store leaves the queue alone, so the worker is not asked to resend a table for a
  // change that never reached the store.
  if (StoreKeyAssignment(s.store, row) == 0) return AssignResult::kStoreFailed;
  // The worker rebuilds the table from the store, so this push has to follow the stored row.
  s.queue.Push(kTaskButtons);
  return AssignResult::kStored;
}

}  // namespace

AssignResult AssignFunction(const ButtonTarget& target, int key_code, int type, int value,
                            const std::string& description) {
  // Button 0 skips the macro check so that Store reports kPrimaryButton rather than kMacroTooLong;
  // for a macro function the value is the macro id.
  if (key_code != kPrimaryButton && type == kFunctionMacro && !MacroFits(target.store, value)) {
    return AssignResult::kMacroTooLong;
  }
  return Store(target, key_code, type, value, 0, description);
}

AssignResult AssignKeyCombination(const ButtonTarget& target, int key_code, const KeyCombination& combination) {
  // Same ordering as above: an empty combination on button 0 still reports kPrimaryButton.
  if (key_code != kPrimaryButton && combination.Empty()) return AssignResult::kNothingToStore;
  return Store(target, key_code, kFunctionKeyboard, combination.usage, combination.modifiers, combination.description);
}

AssignResult AssignRepeat(const ButtonTarget& target, int key_code, long long first, long long second,
                          const std::string& caption) {
  // Out-of-range numbers are clamped rather than refused, e.g. first 2 becomes 5 and second 300
  // becomes 255.
  return Store(target, key_code, kFunctionRepeat, ClampRepeatFirst(first), ClampRepeatSecond(second), caption);
}

AssignResult AssignDisabled(const ButtonTarget& target, int key_code, const std::string& description) {
  // A disabled button always stores value 1, the value HeldToPageRules also forces.
  return Store(target, key_code, kFunctionDisabled, 1, 0, description);
}

bool ResetKey(const ButtonTarget& target, int key_code) {
  const ButtonTarget& s = target;
  KeyAssignment row;
  row.profile = s.state.current_profile;
  row.key_code = key_code;
  row.macro_type = kFunctionMouse;
  // The store call's result is not used; success is judged by the read-back below.
  StoreKeyAssignment(s.store, row);
  KeyAssignment left;
  // True when no row is left for the button. The push follows even when the reset failed.
  const bool cleared = !LoadKeyAssignment(s.store, row.profile, key_code, left);
  s.queue.Push(kTaskButtons);
  return cleared;
}

bool ResetAllKeys(const ButtonTarget& target) {
  const ButtonTarget& s = target;
  const bool deleted = DeleteProfileKeys(s.store, s.state.current_profile);
  s.queue.Push(kTaskButtons);
  return deleted;
}

std::vector<ButtonView> LoadButtonViews(ConfigStore& store, int profile, const std::vector<KeyAssignment>& defaults,
                                        const TextLookup& text, const MacroNameDisplay& macro_name) {
  std::vector<ButtonView> views;
  // Each view starts from the model's default: its name from layout_desc and its description from
  // macro_desc, each through LeadingNumber and the text lookup.
  for (const KeyAssignment& d : defaults) {
    views.push_back({d.key_code, text(LeadingNumber(d.layout_desc)), text(LeadingNumber(d.macro_desc)), d});
  }
  std::vector<KeyAssignment> rows;
  LoadKeyAssignments(store, profile, rows);
  // Stored rows replace the default description and row of the matching button. Rows for key codes
  // the model lacks are ignored, and of two rows for one key the later wins.
  for (const KeyAssignment& row : rows) {
    for (ButtonView& view : views) {
      if (view.key_code != row.key_code) continue;
      view.description = DisplayedDescription(row, text, macro_name);
      view.assignment = row;
    }
  }
  return views;
}

}  // namespace korvane
