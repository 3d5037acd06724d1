/*
 * Checks the encoding side of buttons. BuildButtonTable lays model defaults and stored rows over a
 * table of three-byte entries, BuildButtonTableCommand wraps the table in a report packet, and the
 * description helpers choose the text a button shows. Entries are read back at offset 3 *
 * key_code. Macro rows are resolved through a SendableMacro callback that may return null. The
 * text function maps an id to T<id>, so a result such as T31 shows which text id was chosen, while
 * "stored" shows the row's own macro_desc was kept.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "buttons/button_functions.hpp"
#include "buttons/button_table.hpp"
#include "device/report_packet.hpp"

namespace korvane {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Sets only key_code and the type and value fields. value2 defaults to 0, and for type 2 rows it
// carries the modifier bits, as the Ctrl+Shift+A case shows.
KeyAssignment Assign(int key_code, int type, int value, int value2 = 0) {
  KeyAssignment a;
  a.key_code = key_code;
  a.macro_type = type;
  a.macro_value = value;
  a.macro_value2 = value2;
  return a;
}

// A lookup that finds no macro, so every type 4 row falls back to the button's default entry.
const MacroHeader* NoMacro(int) { return nullptr; }

// Copies one button's three bytes; key_code 2 reads bytes 6 to 8. The key_code must lie inside the
// table.
Bytes EntryOf(const ButtonTable& table, int key_code) {
  return Bytes(table.begin() + 3 * key_code, table.begin() + 3 * key_code + 3);
}

TEST(ButtonTableTest, FrameWithoutAssignmentsCarriesTheDefaultsOfButtonsZeroToEight) {
  // With no defaults and no rows the frame holds the built-in entries. StoreChecksum must run
  // first because the last compared byte is the checksum. The 33 bytes are the 5-byte header, nine
  // 3-byte entries and the checksum.
  ReportPacket packet = BuildButtonTableCommand(BuildButtonTable({}, {}, NoMacro));
  packet.StoreChecksum();
  const Bytes expected{0x00, 0x09, 0x00, 0x01, 0x0F,                                            // header
                       0x10, 0x01, 0x00, 0x10, 0x02, 0x00, 0x10, 0x04, 0x00, 0x10, 0x08, 0x00,  // 0-3
                       0x10, 0x10, 0x00, 0x40, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,  // 4-7
                       0x00, 0x00, 0x00,                                                        // 8
                       0xB0};                                                                   // checksum
  EXPECT_EQ(Bytes(packet.bytes.begin(), packet.bytes.begin() + 33), expected);
}

// One row, the entry it must produce, and a label printed when they differ.
struct EntryCase {
  const char* what;
  KeyAssignment assignment;
  Bytes entry;
};

TEST(ButtonTableTest, EachFunctionTypeEncodesItsEntry) {
  // For the mouse, multimedia, DPI and system types, an unknown value zeroes the last two bytes.
  // An unknown type, or a macro that NoMacro cannot find, leaves the default entry whole. Special
  // type 6 with value 1 or an unknown value keeps bytes 1-2 of the default, shown on button 2 as
  // well as button 3.
  const EntryCase cases[] = {
      {"left Shift alone", Assign(3, 2, 0xE1, 0), {0x70, 0x02, 0x00}},
      {"right Win alone", Assign(3, 2, 0xE7, 0), {0x70, 0x80, 0x00}},
      {"Ctrl+Shift+A", Assign(3, 2, 0x04, 3), {0x70, 0x03, 0x04}},
      {"Shift alone as modifier bits", Assign(3, 2, 0, 2), {0x70, 0x02, 0x00}},
      {"Num 3 is the usage 5B, no Win key", Assign(3, 2, 0x5B, 0), {0x70, 0x00, 0x5B}},
      {"Num 4 is the usage 5C, no right Win key", Assign(3, 2, 0x5C, 0), {0x70, 0x00, 0x5C}},
      {"Shift+Num 3", Assign(3, 2, 0x5B, 2), {0x70, 0x02, 0x5B}},
      {"Ctrl+right Win folds into the modifiers", Assign(3, 2, 0xE7, 1), {0x70, 0x81, 0x00}},
      {"Shift+right Shift", Assign(3, 2, 0xE5, 2), {0x70, 0x22, 0x00}},
      {"mouse middle", Assign(3, 1, 2), {0x10, 0x04, 0x00}},
      {"mouse triple", Assign(3, 1, 4), {0x30, 0x32, 0x03}},
      {"wheel down", Assign(3, 1, 8), {0x20, 0xFF, 0x00}},
      {"mouse code 10", Assign(3, 1, 10), {0x10, 0x00, 0xF6}},
      {"mouse value unknown", Assign(3, 1, 99), {0x10, 0x00, 0x00}},
      {"media player", Assign(3, 3, 1), {0x80, 0x83, 0x01}},
      {"mute", Assign(3, 3, 8), {0x80, 0xE2, 0x00}},
      {"multimedia unknown", Assign(3, 3, 0), {0x80, 0x00, 0x00}},
      {"DPI +", Assign(3, 5, 1), {0x40, 0x02, 0x00}},
      {"DPI cycle", Assign(3, 5, 3), {0x40, 0x01, 0x00}},
      {"DPI unknown", Assign(3, 5, 7), {0x40, 0x00, 0x00}},
      {"special 1 keeps byte 2 of the default", Assign(3, 6, 1), {0x60, 0x04, 0x00}},
      {"special 2", Assign(3, 6, 2), {0x60, 0x01, 0x00}},
      {"special unknown keeps bytes 1-2", Assign(2, 6, 9), {0x60, 0x04, 0x00}},
      {"repeat", Assign(3, 7, 300, 7), {0x30, 0x2C, 0x07}},
      {"brightness up", Assign(3, 8, 1), {0x80, 0x6F, 0x00}},
      {"browser home", Assign(3, 8, 5), {0x80, 0x23, 0x02}},
      {"Win+Tab", Assign(3, 8, 8), {0x70, 0x08, 0x2B}},
      {"Ctrl+X", Assign(3, 8, 11), {0x70, 0x01, 0x1B}},
      {"system unknown", Assign(3, 8, 12), {0x80, 0x00, 0x00}},
      {"disabled", Assign(3, 9, 1), {0x60, 0x00, 0x00}},
      {"unknown type keeps the default", Assign(3, 12, 1), {0x10, 0x08, 0x00}},
      {"missing macro keeps the default", Assign(3, 4, 42), {0x10, 0x08, 0x00}},
  };
  // Each case builds a fresh table, so only its own row differs from the built-in defaults.
  for (const EntryCase& c : cases) {
    const ButtonTable table = BuildButtonTable({}, std::vector{c.assignment}, NoMacro);
    EXPECT_EQ(EntryOf(table, c.assignment.key_code), c.entry) << c.what;
  }
}

TEST(ButtonTableTest, MacroEntriesCarryTheButtonAndThePlayBits) {
  MacroHeader times{.macro_id = 7, .play_type = 0, .play_times = 3};
  MacroHeader hold{.macro_id = 8, .play_type = 2, .play_times = 3};
  MacroHeader toggle{.macro_id = 9, .play_type = 3, .play_times = 0};
  // Resolves ids 7, 8 and 9 to the three headers and any other id to null. The entries differ only
  // in their last two bytes, and hold ends in 0x00 despite play_times 3.
  const SendableMacro macros = [&](int id) -> const MacroHeader* {
    return id == 7 ? &times : id == 8 ? &hold : id == 9 ? &toggle : nullptr;
  };
  const ButtonTable table =
      BuildButtonTable({}, std::vector{Assign(4, 4, 7), Assign(5, 4, 8), Assign(6, 4, 9)}, macros);
  EXPECT_EQ(EntryOf(table, 4), (Bytes{0x90, 0x24, 0x03}));
  EXPECT_EQ(EntryOf(table, 5), (Bytes{0x90, 0x45, 0x00}));
  EXPECT_EQ(EntryOf(table, 6), (Bytes{0x90, 0x16, 0x00}));
}

// Codes 20 and -1 lie outside the table and change nothing, while 19 still lies inside, so the
// table has 20 entries. Of two rows for button 1 the later one wins: it ends as mouse value 1, not
// disabled.
TEST(ButtonTableTest, ButtonsOutsideTheTableChangeNothingAndLaterRowsWin) {
  const ButtonTable defaults = DefaultButtonTable();
  EXPECT_EQ(BuildButtonTable({}, std::vector{Assign(20, 9, 1), Assign(-1, 9, 1)}, NoMacro), defaults);
  const ButtonTable table =
      BuildButtonTable({}, std::vector{Assign(19, 9, 1), Assign(1, 9, 1), Assign(1, 1, 1)}, NoMacro);
  EXPECT_EQ(EntryOf(table, 19), (Bytes{0x60, 0x00, 0x00}));
  EXPECT_EQ(EntryOf(table, 1), (Bytes{0x10, 0x01, 0x00}));
}

// A model whose buttons 6 and 7 are DPI + and DPI - by default: a table
// without rows for them makes them so, and a stored row still wins.
TEST(ButtonTableTest, ButtonsWithoutARowDoWhatTheModelSays) {
  // Default rows are encoded exactly like stored rows. DPI values 3 and 1 on buttons 5 and 6 give
  // the same entries as the DPI cycle and DPI + cases, and a stored disabled row on button 7 still
  // overrides its default.
  const std::vector defaults{Assign(0, 1, 1), Assign(5, 5, 3), Assign(6, 5, 1), Assign(7, 5, 2)};
  const ButtonTable table = BuildButtonTable(defaults, {}, NoMacro);
  EXPECT_EQ(EntryOf(table, 0), (Bytes{0x10, 0x01, 0x00}));
  EXPECT_EQ(EntryOf(table, 5), (Bytes{0x40, 0x01, 0x00}));
  EXPECT_EQ(EntryOf(table, 6), (Bytes{0x40, 0x02, 0x00}));
  EXPECT_EQ(EntryOf(table, 7), (Bytes{0x40, 0x03, 0x00}));
  EXPECT_EQ(EntryOf(BuildButtonTable(defaults, std::vector{Assign(7, 9, 1)}, NoMacro), 7), (Bytes{0x60, 0x00, 0x00}));
}

std::string Text(int id) { return "T" + std::to_string(id); }

TEST(ButtonDescriptionTest, DescriptionsFollowTheLanguageExceptKeyboardDpiAndUnknownValues) {
  // Type 4 passes the row's macro_desc through macro_name. Keyboard type 2, DPI type 5, mouse 11,
  // special 2 and unknown type 12 keep the stored text. The other listed pairs map to a fixed text
  // id.
  const MacroNameDisplay macro_name = [](const std::string& name) { return "<" + name + ">"; };
  struct Case {
    int type;
    int value;
    std::string shown;
  };
  const Case cases[] = {{1, 1, "T106"},   {1, 4, "T180"},   {1, 9, "T114"},     {1, 10, "T115"},  {1, 11, "stored"},
                        {3, 1, "T120"},   {3, 3, "T124"},   {4, 5, "<stored>"}, {5, 1, "stored"}, {6, 1, "T151"},
                        {6, 2, "stored"}, {6, 6, "T155"},   {7, 50, "T161"},    {8, 9, "T31"},    {8, 11, "T36"},
                        {9, 1, "T139"},   {2, 4, "stored"}, {12, 1, "stored"}};
  for (const Case& c : cases) {
    KeyAssignment a = Assign(3, c.type, c.value);
    a.macro_desc = "stored";
    EXPECT_EQ(DisplayedDescription(a, Text, macro_name), c.shown) << c.type << "/" << c.value;
  }
}

TEST(ButtonDescriptionTest, OfferedItemsDescribeTheirOwnValues) {
  // For the mouse, multimedia and system types, each offered item must read the same as a stored
  // row with its value.
  for (const int type : {1, 3, 8}) {
    for (const FunctionItem& item : OfferedFunctions(type)) {
      KeyAssignment a = Assign(3, type, item.value);
      EXPECT_EQ(DisplayedDescription(a, Text, {}), FunctionItemText(item, Text)) << type << "/" << item.value;
    }
  }
  // The second DPI item reads "DPI +" without going through the text lookup, and type 7 offers no
  // items at all.
  EXPECT_EQ(FunctionItemText(OfferedFunctions(5)[1], Text), "DPI +");
  EXPECT_TRUE(OfferedFunctions(7).empty());
}

TEST(ButtonDescriptionTest, RepeatFieldsClampToTheirRanges) {
  // The first repeat value is held to 5..255 and the second to 0..255, as the edge inputs 0, 4,
  // 300, -3 and 256 show.
  EXPECT_EQ(ClampRepeatFirst(0), 5);
  EXPECT_EQ(ClampRepeatFirst(4), 5);
  EXPECT_EQ(ClampRepeatFirst(300), 255);
  EXPECT_EQ(ClampRepeatSecond(-3), 0);
  EXPECT_EQ(ClampRepeatSecond(256), 255);
}

}  // namespace
}  // namespace korvane
