// The buttons page driven through the controller's routing, down to the
// button table and macros the virtual mouse receives.
#include <algorithm>

#include "buttons/button_functions.hpp"
#include "common/text_ids.hpp"
#include "controller_fixture.hpp"
#include "device/report_format.hpp"
#include "keys/key_combination.hpp"
#include "macros/macro_encoding.hpp"
#include "store/key_table.hpp"
#include "store/macro_table.hpp"
#include "ui/event_codes.hpp"

namespace korvane::test {
namespace {

using namespace ui::ctl;

// Linux input event codes of the keys the tests press.
constexpr int kEvdevLeftShift = 42;
constexpr int kEvdevA = 30;
constexpr int kEvdevKeypad9 = 73;
constexpr int kEvdevKeypadEnter = 96;
constexpr int kEvdevRightMeta = 126;

// Adds the three modifier toggles and the key and repeat panels and fields to the fake toolkit, on
// top of the base fixture's controls; the tests below read and click them.
class ButtonsPageTest : public ControllerTest {
 protected:
  void SetUp() override {
    ControllerTest::SetUp();
    for (const int toggle : {kModifierWin, kModifierAlt, kModifierShift}) toolkit.AddCheckBox(toggle);
    for (const int control : {kKeyPanel, kRepeatPanel, kRepeatField1, kRepeatField2}) toolkit.AddControl(control);
  }

  // Makes the button with this key_code current, as a click in the list does.
  void SelectButton(int key_code) {
    const auto rows = toolkit.Items(kButtonList);
    // Rows carry the button's key code in data, so Choose receives the row index, not the key
    // code.
    const auto row = std::find_if(rows.begin(), rows.end(), [&](const ui::ListItem& r) { return r.data == key_code; });
    ASSERT_NE(row, rows.end());
    // A failed ASSERT here only leaves this helper; the calling test goes on.
    ASSERT_TRUE(toolkit.Choose(kButtonList, static_cast<int>(row - rows.begin())));
  }

  // The index of the chooser's item with this value.
  int ItemOf(int chooser, int value) const {
    const auto items = toolkit.Items(chooser);
    for (std::size_t i = 0; i < items.size(); ++i) {
      if (items[i].data == value) return static_cast<int>(i);
    }
    // -1 when no item has the value.
    return -1;
  }

  std::string Detail(int key_code) const {
    for (const ui::ListItem& row : toolkit.Items(kButtonList)) {
      if (row.data == key_code) return row.detail;
    }
    // This placeholder matches no expected text, so a missing button shows up as a failed
    // comparison.
    return "<no button>";
  }

  std::optional<KeyAssignment> Stored(int key_code) {
    KeyAssignment row;
    // nullopt when the profile has no stored row for the key, which the reset test expects after a
    // button is reset.
    if (!LoadKeyAssignment(controller->Store(), Profile(), key_code, row)) return std::nullopt;
    return row;
  }

  // Counts button-table commands sent to the virtual mouse from a log position taken before the
  // action.
  int ButtonTablesSince(std::size_t from) const {
    const auto commands = CommandsSince(from);
    return static_cast<int>(std::count(commands.begin(), commands.end(), report::kButtons));
  }
};

// Choosing value 6 in the second chooser stores a multimedia function, moves the check from the
// first chooser, and sends exactly one button table.
TEST_F(ButtonsPageTest, AChooserStoresTheFunctionShowsItAndSendsTheTable) {
  Connect("korvane_arc_8k");
  EXPECT_EQ(toolkit.Items(kMousePicture).size(), toolkit.Items(kButtonList).size());
  SelectButton(1);
  EXPECT_EQ(toolkit.Selection(kMousePicture), toolkit.Selection(kButtonList)) << "the picture follows the list";
  EXPECT_TRUE(toolkit.IsChecked(kFunctionChooser1)) << "the right button's default is a mouse function";
  // The log position is taken after connecting, so the writes made by the connection itself are
  // not counted.
  const std::size_t from = LogSize();
  ASSERT_TRUE(toolkit.Choose(kFunctionChooser2, ItemOf(kFunctionChooser2, 6)));
  // The store and the log are read after Drain, so the worker's queued write is included.
  Drain();
  const auto row = Stored(1);
  ASSERT_TRUE(row);
  EXPECT_EQ(row->macro_type, kFunctionMultimedia);
  EXPECT_EQ(row->macro_value, 6);
  EXPECT_EQ(Detail(1), Text(117));
  EXPECT_TRUE(toolkit.IsChecked(kFunctionChooser2));
  EXPECT_FALSE(toolkit.IsChecked(kFunctionChooser1));
  EXPECT_EQ(ButtonTablesSince(from), 1);
  EXPECT_TRUE(SaveTipShown());
}

TEST_F(ButtonsPageTest, ThePrimaryButtonKeepsItsFunction) {
  Connect("korvane_arc_8k");
  const std::size_t from = LogSize();
  // Each of four ways to reassign is tried on button 0. Before each click the selection is set to
  // index 1, and afterwards the chooser must show the item whose value is 1 again.
  for (const auto& [control, param] : {std::pair{kFunctionChooser1, 1}, std::pair{kOpenKeyCapture, 0},
                                       std::pair{kOpenRepeatPanel, 0}, std::pair{kAssignDisabled, 0}}) {
    toolkit.SetSelection(kFunctionChooser1, 1);
    ASSERT_TRUE(toolkit.Deliver(control, ui::event::kClick, param));
    EXPECT_EQ(ShownMessage(), Text(text_id::kPrimaryButtonLocked));
    EXPECT_EQ(ShownTitle(), Text(text_id::kPrimaryButtonTitle));
    EXPECT_FALSE(toolkit.IsVisible(kKeyPanel));
    EXPECT_FALSE(toolkit.IsVisible(kRepeatPanel));
    EXPECT_EQ(toolkit.Items(kFunctionChooser1)[toolkit.Selection(kFunctionChooser1)].data, 1)
        << "the chooser shows the left click again";
    for (const int choice : {kFunctionChooser1, kFunctionChooser3, kOpenKeyCapture, kAssignDisabled}) {
      EXPECT_FALSE(toolkit.IsEnabled(choice)) << "control " << choice << " looks as if it could reassign";
    }
  }
  // Nothing is stored for button 0 and no table is sent, so each refusal left both the database
  // and the mouse untouched.
  Drain();
  EXPECT_FALSE(Stored(0));
  EXPECT_EQ(Detail(0), Text(920));
  EXPECT_EQ(ButtonTablesSince(from), 0);
}

// The key is the physical key; the side modifiers alone are not captured,
// those held with the key set the toggles, which may change them before
// the combination is confirmed; the program's own names replace the
// layout's.
TEST_F(ButtonsPageTest, KeyCaptureTakesThePhysicalKeyWithTheModifiersHeld) {
  Connect("korvane_arc_8k");
  // Field-by-field expectations of one capture: the key pressed, what is held and toggled, the
  // text shown, and the row stored.
  struct Case {
    int evdev;
    const char* layout_name;
    int held;           // the modifiers held with the key
    bool toggle_alt;    // then the Alt toggle is clicked
    const char* shown;  // the field after the key
    int usage;
    int modifiers;
    const char* description;
  };
  for (const Case& c : {
           // Ctrl alone stores modifiers 1, Ctrl with Shift stores 3, and Shift with the Alt
           // toggle clicked afterwards stores 6. The key the layout calls Q stores the same usage
           // in both of its cases, because the physical key is what counts.
           Case{kEvdevRightMeta, "Super_R", kCtrlBit, false, "Ctrl + RWindows", 0xE7, 1, "Ctrl + RWindows"},
           Case{kEvdevKeypad9, "Page Up", 0, false, "Page Up", 0x61, 0, "Page Up"},
           Case{kEvdevKeypadEnter, "Enter", 0, false, "Num Enter", 0x58, 0, "Num Enter"},
           Case{kEvdevA, "Q", kCtrlBit | kShiftBit, false, "Shift+ Ctrl + Q", 0x04, 3, "Shift+ Ctrl + Q"},
           Case{kEvdevA, "Q", kShiftBit, true, "Shift + Q", 0x04, 6, "Shift+ Alt + Q"},
       }) {
    SCOPED_TRACE(c.description);
    SelectButton(2);
    ASSERT_TRUE(toolkit.Click(kOpenKeyCapture));
    EXPECT_TRUE(toolkit.IsVisible(kKeyPanel));
    ASSERT_TRUE(toolkit.Deliver(kKeyField, ui::event::kCaptureStarted));
    // Left Shift is pressed before every case, so each case also checks that the lone modifier
    // leaves nothing behind for the real key.
    ASSERT_TRUE(toolkit.PressKey(kKeyField, kEvdevLeftShift, "Shift"));
    EXPECT_EQ(toolkit.GetText(kKeyField), "") << "left Shift alone changes nothing";
    ASSERT_TRUE(toolkit.PressKey(kKeyField, c.evdev, c.layout_name, c.held));
    EXPECT_EQ(toolkit.GetText(kKeyField), c.shown);
    // The Shift toggle follows the modifiers held with the key.
    EXPECT_EQ(toolkit.IsChecked(kModifierShift), (c.held & kShiftBit) != 0);
    if (c.toggle_alt) {
      ASSERT_TRUE(toolkit.Click(kModifierAlt));
    }
    // Only the Alt-toggle case changes the field after the key, so only there do shown and
    // description differ.
    EXPECT_EQ(toolkit.GetText(kKeyField), c.description);
    ASSERT_TRUE(toolkit.Click(kKeyConfirm));
    const auto row = Stored(2);
    ASSERT_TRUE(row);
    EXPECT_EQ(row->macro_type, kFunctionKeyboard);
    EXPECT_EQ(row->macro_value, c.usage);
    EXPECT_EQ(row->macro_value2, c.modifiers);
    EXPECT_EQ(row->macro_desc, c.description);
    EXPECT_EQ(Detail(2), c.description);
    EXPECT_FALSE(toolkit.IsVisible(kKeyPanel));
    // After confirming, the key-capture choice is checked and every chooser has no selection,
    // since a keyboard function matches none of their items.
    EXPECT_TRUE(toolkit.IsChecked(kOpenKeyCapture));
    for (const int chooser : {kFunctionChooser1, kFunctionChooser2, kFunctionChooser3, kFunctionChooser4,
                              kFunctionChooser5, kFunctionChooser6}) {
      EXPECT_EQ(toolkit.Selection(chooser), -1) << "chooser " << chooser << " shows a function the button lacks";
      EXPECT_TRUE(toolkit.IsEnabled(chooser));
    }
  }
}

// Rapid fire opens with 5 and 1. Leaving the first field with 2 raises it back to 5, and a
// confirmed 300 in the second field is stored as 255.
TEST_F(ButtonsPageTest, RapidFireFieldsAreClampedWhenLeft) {
  Connect("korvane_arc_8k");
  SelectButton(3);
  ASSERT_TRUE(toolkit.Click(kOpenRepeatPanel));
  EXPECT_EQ(toolkit.GetText(kRepeatField1), "5");
  EXPECT_EQ(toolkit.GetText(kRepeatField2), "1");
  toolkit.SetText(kRepeatField1, "2");
  // A click delivered to the field stands for leaving it; the clamp happens then, before the panel
  // is confirmed.
  ASSERT_TRUE(toolkit.Deliver(kRepeatField1, ui::event::kClick));
  EXPECT_EQ(toolkit.GetText(kRepeatField1), "5");
  toolkit.SetText(kRepeatField2, "300");
  ASSERT_TRUE(toolkit.Click(kRepeatConfirm));
  const auto row = Stored(3);
  ASSERT_TRUE(row);
  EXPECT_EQ(row->macro_type, kFunctionRepeat);
  EXPECT_EQ(row->macro_value, 5);
  EXPECT_EQ(row->macro_value2, 255);
  EXPECT_EQ(Detail(3), Text(text_id::kRepeatDescription));
}

// Types 1, 7 and 9 are described anew in the language shown; a key
// combination keeps the text it was stored with.
TEST_F(ButtonsPageTest, ALanguageSwitchDescribesTheButtonsAnew) {
  // The front end fills the list with the offered languages.
  for (const int lcid : {1033, 1049}) {
    // Only data is set: the rows carry the language identifiers, and index 1 later picks 1049.
    ui::ListItem item;
    item.data = lcid;
    toolkit.AddItem(kLanguageList, item);
  }
  Connect("korvane_arc_8k");
  SelectButton(1);
  ASSERT_TRUE(toolkit.Choose(kFunctionChooser1, ItemOf(kFunctionChooser1, 2)));
  SelectButton(2);
  ASSERT_TRUE(toolkit.Click(kAssignDisabled));
  SelectButton(3);
  ASSERT_TRUE(toolkit.Click(kOpenKeyCapture));
  ASSERT_TRUE(toolkit.PressKey(kKeyField, kEvdevA, "A"));
  ASSERT_TRUE(toolkit.Click(kKeyConfirm));
  // Switches to the second language after all three buttons were set in the first.
  ASSERT_TRUE(toolkit.Choose(kLanguageList, 1));
  EXPECT_EQ(Detail(1), Text(108));
  EXPECT_EQ(Detail(2), Text(text_id::kDisableButton));
  // The key combination keeps the text it was stored with, unlike the other two rows.
  EXPECT_EQ(Detail(3), "A");
  EXPECT_EQ(toolkit.Items(kFunctionChooser2)[0].text, Text(117)) << "the choosers speak the new language";
  // Guards against the check passing only because the new language's text equals the English one.
  EXPECT_NE(Text(108), "Middle click");
}

TEST_F(ButtonsPageTest, AnAssignedMacroReachesTheMouseBeforeTheTable) {
  Connect("korvane_arc_8k");
  // The macro, one key-down and one key-up event, is written straight into the store rather than
  // through the macro page.
  const int macro = InsertMacroRow(controller->Store(), "Burst");
  ASSERT_GT(macro, 0);
  InsertEventRows(controller->Store(), {{.macro_id = macro, .type = kEventKeyDown, .record_index = 0, .value = 0x41},
                                        {.macro_id = macro, .type = kEventKeyUp, .record_index = 1, .value = 0x41}});
  // The macro page refreshes the pages when its macros change.
  controller->Hooks().Refresh(korvane::kMacroPage);
  SelectButton(4);
  // After the refresh the third chooser lists exactly this one macro, so index 0 picks it.
  ASSERT_EQ(toolkit.Items(kFunctionChooser3).size(), 1u);
  const std::size_t from = LogSize();
  ASSERT_TRUE(toolkit.Choose(kFunctionChooser3, 0));
  Drain();
  const auto commands = CommandsSince(from);
  // A button table must come after the first macro-data command, so the stream reaches the mouse
  // before the table that plays it.
  const auto macro_data = std::find(commands.begin(), commands.end(), report::kMacroData);
  ASSERT_NE(macro_data, commands.end());
  EXPECT_NE(std::find(macro_data, commands.end(), report::kButtons), commands.end()) << "0x08, then 0x09";
  EXPECT_EQ(Detail(4), "Burst");
  // The virtual mouse keeps the macro under button 4.
  EXPECT_TRUE(bus.State(mouse).settings.macros.contains(4));
}

// Resetting one button asks first: cancelling keeps the row, and confirming deletes only the
// selected button's row. Restoring all the buttons then clears the rest, selects the first row,
// and sends one table.
TEST_F(ButtonsPageTest, ResetsAskFirstAndFallBackToTheDefaults) {
  Connect("korvane_arc_8k");
  SelectButton(1);
  ASSERT_TRUE(toolkit.Click(kAssignDisabled));
  SelectButton(2);
  ASSERT_TRUE(toolkit.Click(kAssignDisabled));
  SelectButton(1);

  // The scripted answer runs when the message box is shown; this first one cancels.
  toolkit.ScriptModal(ui::WindowId::kMessageBox, [&] {
    toolkit.Click({ui::WindowId::kMessageBox, message_box::kCancel});
  });
  ASSERT_TRUE(toolkit.Click(kResetButton));
  EXPECT_TRUE(Stored(1)) << "cancelled";

  toolkit.ScriptModal(ui::WindowId::kMessageBox, [&] {
    toolkit.Click({ui::WindowId::kMessageBox, message_box::kConfirm});
  });
  ASSERT_TRUE(toolkit.Click(kResetButton));
  EXPECT_FALSE(Stored(1));
  EXPECT_EQ(Detail(1), Text(921));
  EXPECT_TRUE(Stored(2));
  EXPECT_EQ(toolkit.Items(kButtonList)[toolkit.Selection(kButtonList)].data, 1) << "the button stays current";

  // Draining before the log position is taken keeps the earlier reset's table out of the count.
  Drain();
  const std::size_t from = LogSize();
  toolkit.ScriptModal(ui::WindowId::kMessageBox, [&] {
    toolkit.Click({ui::WindowId::kMessageBox, message_box::kConfirm});
  });
  ASSERT_TRUE(toolkit.Click(kRestoreButtons));
  Drain();
  EXPECT_FALSE(Stored(2));
  EXPECT_EQ(Detail(2), Text(922));
  // After restoring, the selection moves to row 0 even though button 1 was current.
  EXPECT_EQ(toolkit.Selection(kButtonList), 0) << "the first button becomes current";
  EXPECT_EQ(ButtonTablesSince(from), 1);
}

}  // namespace
}  // namespace korvane::test
