/*
 * Turns a captured key and the panel's modifier toggles into a KeyCombination. The usage comes
 * from the key table, the modifier bits are ORed in, and the description is joined from the words.
 */
#include "keys/key_combination.hpp"

#include "keys/key_usage.hpp"

namespace korvane {

KeyCombination BuildCombination(int captured_key, std::string_view key_name, const ModifierToggles& toggles) {
  KeyCombination combination;
  combination.usage = VirtualKeyToUsage(captured_key);
  std::string words;
  const auto add = [&](bool on, int bit, std::string_view word) {
    if (!on) return;
    combination.modifiers |= bit;
    if (!words.empty()) words += "+ ";
    words += word;
  };
  add(toggles.shift, kShiftBit, "Shift");
  add(toggles.ctrl, kCtrlBit, "Ctrl");
  add(toggles.win, kWinBit, "Win");
  add(toggles.alt, kAltBit, "Alt");
  // Shift and Ctrl with key name "A" give the words "Shift+ Ctrl" and the description "Shift+ Ctrl
  // + A"; with no toggles the description is "A" alone.
  if (!words.empty() && !key_name.empty()) {
    combination.description = words + " + " + std::string(key_name);
  } else {
    combination.description = words.empty() ? std::string(key_name) : words;
  }
  return combination;
}

}  // namespace korvane
