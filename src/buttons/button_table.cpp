/*
 * Encodes button assignments into the three-byte entries of the mouse's button table and wraps the
 * table in a report packet. Each entry is a group byte and two data bytes. BuildButtonTable starts
 * from a fixed default table, encodes the model's defaults and then the stored assignments, so a
 * later assignment to a button overwrites an earlier one. Values outside a lookup table fall back
 * to that table's first entry or to consumer usage 0.
 */
#include "buttons/button_table.hpp"

#include <algorithm>

#include "buttons/button_functions.hpp"
#include "keys/key_usage.hpp"

namespace korvane {

namespace {

using Entry = std::array<std::uint8_t, 3>;

constexpr std::uint8_t kTableLengthByte = 0x0F;

// Keeps only the low eight bits, e.g. 0x1234 gives 0x34 and a play count of 300 gives 44.
std::uint8_t Byte(int value) { return static_cast<std::uint8_t>(value & 0xFF); }

// clang-format off
constexpr Entry kMouseEntries[] = {
    {0x10, 0x00, 0x00}, {0x10, 0x01, 0x00}, {0x10, 0x04, 0x00}, {0x10, 0x02, 0x00}, {0x30, 0x32, 0x03},
    {0x10, 0x10, 0x00}, {0x10, 0x08, 0x00}, {0x20, 0x01, 0x00}, {0x20, 0xFF, 0x00}, {0x10, 0x00, 0xF5},
    {0x10, 0x00, 0xF6}};
// Consumer usages of multimedia values 1..8 and system values 1..6.
constexpr int kMultimediaUsages[] = {0x0183, 0x00CD, 0x00B7, 0x00B6, 0x00B5, 0x00E9, 0x00EA, 0x00E2};
// Indexed by value minus one, e.g. system value 3 gives 0x0192.
constexpr int kSystemUsages[] = {0x006F, 0x0070, 0x0192, 0x0194, 0x0223, 0x018A};
// System values 7..11 are key combinations: Win+D, Win+Tab, Ctrl+C, Ctrl+V, Ctrl+X.
constexpr Entry kSystemCombinations[] = {
    {0x70, 0x08, 0x07}, {0x70, 0x08, 0x2B}, {0x70, 0x01, 0x06}, {0x70, 0x01, 0x19}, {0x70, 0x01, 0x1B}};
// Indexed by the value itself; value 0 or an unknown value gets the first entry.
constexpr Entry kDpiEntries[] = {{0x40, 0x00, 0x00}, {0x40, 0x02, 0x00}, {0x40, 0x03, 0x00}, {0x40, 0x01, 0x00}};
// clang-format on

template <std::size_t N>
const Entry& Pick(const Entry (&entries)[N], int value) {
  // Index 0 serves as the fallback, e.g. mouse value 12 gives {0x10, 0x00, 0x00} and mouse value 1
  // gives {0x10, 0x01, 0x00}.
  return value > 0 && value < static_cast<int>(N) ? entries[value] : entries[0];
}

// Low byte first: usage 0x0183 gives {0x80, 0x83, 0x01}.
Entry ConsumerEntry(int usage) { return {0x80, Byte(usage), Byte(usage >> 8)}; }

template <std::size_t N>
Entry ConsumerOf(const int (&usages)[N], int value) {
  // Values outside 1..N give usage 0, i.e. {0x80, 0x00, 0x00}.
  return ConsumerEntry(value >= 1 && value <= static_cast<int>(N) ? usages[value - 1] : 0);
}

// The key byte carries the key's usage as it is; a modifier key (usages
// E0 to E7) is no key of its own but one more bit of the modifier byte.
Entry KeyboardEntry(int usage, int modifiers) {
  constexpr int kFirstModifierUsage = 0xE0;
  constexpr int kLastModifierUsage = 0xE7;
  // E.g. usage 0xE1 with modifiers 0x01 gives modifier byte 0x03 and key byte 0.
  if (usage >= kFirstModifierUsage && usage <= kLastModifierUsage)
    return {0x70, Byte(modifiers | (1 << (usage - kFirstModifierUsage))), 0x00};
  return {0x70, Byte(modifiers), Byte(usage)};
}

Entry SystemEntry(int value) {
  constexpr int kUsages = static_cast<int>(std::size(kSystemUsages));
  // Values 7 to 11 map to combinations 0 to 4, e.g. 9 gives Ctrl+C {0x70, 0x01, 0x06}; values 1 to
  // 6 are consumer usages and others give usage 0.
  if (value > kUsages && value <= kUsages + static_cast<int>(std::size(kSystemCombinations)))
    return kSystemCombinations[value - kUsages - 1];
  return ConsumerOf(kSystemUsages, value);
}

// Play bits: 0x10 for play types 1 and 3, 0x40 for type 2, else 0x20 with the
// play count when the macro plays a number of times.
Entry MacroEntry(int key_code, const MacroHeader& macro) {
  // The second byte carries the key code, and the play bits are ORed into it below.
  Entry entry{0x90, Byte(key_code), 0x00};
  if (macro.play_type == 1 || macro.play_type == 3) {
    entry[1] |= 0x10;
  } else if (macro.play_type == 2) {
    entry[1] |= 0x40;
  } else if (macro.play_times >= 1) {
    entry[1] |= 0x20;
    entry[2] = Byte(macro.play_times);
  }
  return entry;
}

}  // namespace

ButtonTable DefaultButtonTable() {
  // clang-format off
  return ButtonTable{0x10, 0x01, 0x00,  0x10, 0x02, 0x00,  0x10, 0x04, 0x00,
                     0x10, 0x08, 0x00,  0x10, 0x10, 0x00,  0x40, 0x01, 0x00};
  // clang-format on
}

void EncodeAssignment(ButtonTable& table, const KeyAssignment& a, const SendableMacro& macro) {
  // Key codes outside the table are ignored without a trace.
  if (a.key_code < 0 || a.key_code >= kButtonTableEntries) return;
  std::uint8_t* entry = table.data() + 3 * a.key_code;
  const auto put = [entry](const Entry& bytes) { std::copy(bytes.begin(), bytes.end(), entry); };
  switch (a.macro_type) {
    case kFunctionMouse:
      return put(Pick(kMouseEntries, a.macro_value));
    case kFunctionKeyboard:
      return put(KeyboardEntry(a.macro_value, a.macro_value2));
    case kFunctionMultimedia:
      return put(ConsumerOf(kMultimediaUsages, a.macro_value));
    case kFunctionMacro:
      // An unsendable macro leaves the entry with whatever the defaults or an earlier row wrote.
      if (const MacroHeader* header = macro(a.macro_value)) put(MacroEntry(a.key_code, *header));
      return;
    case kFunctionDpi:
      return put(Pick(kDpiEntries, a.macro_value));
    case kFunctionSpecial:
      // Only the group byte is always set. The second byte changes only for values 1 and 2, and
      // the third byte keeps what the entry held before.
      entry[0] = 0x60;
      if (a.macro_value == 1) entry[1] = 0x04;
      if (a.macro_value == 2) entry[1] = 0x01;
      return;
    case kFunctionRepeat:
      // The repeat numbers go in as stored; the page and HeldToPageRules have already clamped them
      // to 5..255 and 0..255.
      return put({0x30, Byte(a.macro_value), Byte(a.macro_value2)});
    case kFunctionSystem:
      return put(SystemEntry(a.macro_value));
    case kFunctionDisabled:
      return put({0x60, 0x00, 0x00});
    default:
      return;
  }
}

ButtonTable BuildButtonTable(std::span<const KeyAssignment> defaults, std::span<const KeyAssignment> assignments,
                             const SendableMacro& macro) {
  ButtonTable table = DefaultButtonTable();
  for (const KeyAssignment& assignment : defaults) EncodeAssignment(table, assignment, macro);
  // Stored rows come after the defaults, so they win for the same button.
  for (const KeyAssignment& assignment : assignments) EncodeAssignment(table, assignment, macro);
  return table;
}

ReportPacket BuildButtonTableCommand(const ButtonTable& table) {
  // The table is cut to the packet's largest payload, then the length byte is overwritten with the
  // fixed table length.
  ReportPacket packet = *WritePacket(report::kButtons, std::span(table).first(report::kMaxPayload));
  packet[report::kLengthByte] = kTableLengthByte;
  return packet;
}

}  // namespace korvane
