// The macro page driven through the controller's routing: the macro list,
// the options, the recorder on the fake key source, the insert, move and
// editor commands, and a recorded macro reaching the virtual mouse.
#include <algorithm>
#include <filesystem>

#include "common/text.hpp"
#include "common/text_ids.hpp"
#include "controller_fixture.hpp"
#include "keys/mouse_buttons.hpp"
#include "macros/macro_encoding.hpp"
#include "macros/macro_events.hpp"
#include "store/key_table.hpp"
#include "store/macro_table.hpp"
#include "ui/window_messages.hpp"

namespace korvane::test {
namespace {

using namespace ui::ctl;

// Linux evdev key codes fed to the fake key source; the name passed with each is what the recorder
// shows, so "Shift_L" appears as "Shift" in the event list.
constexpr int kEvdevA = 30;
constexpr int kEvdevB = 48;
constexpr int kEvdevLeftShift = 42;
// The value a stored key step holds for A once the step editor has captured evdev 30; both the
// press and its release are checked against it.
constexpr int kVirtualKeyA = 0x41;

// Registers the page's option radios in a "delay" group and a "play" group, and its other fields,
// with the fake toolkit before connecting a korvane_arc_8k, so each test starts on a linked mouse
// with no macros.
class MacroPageTest : public ControllerTest {
 protected:
  void SetUp() override {
    ControllerTest::SetUp();
    for (const int radio : {kDelayNone, kDelayRecorded, kDelayFixed}) toolkit.AddControl(radio, "delay");
    for (const int radio : {kPlayWhileHeld, kPlayToggle, kPlayTimes}) toolkit.AddControl(radio, "play");
    for (const int control : {kDelayField, kPlayTimesField, kEventEditor, kEventKeyField, kEventDelayField,
                              kEventAction, kEventKind, kRecordNotice, kEncodedEvents, kMacroImport, kMacroExport}) {
      toolkit.AddControl(control);
    }
    Connect("korvane_arc_8k");
  }

  // Reads back the display text of each row of a list control in order, dropping the row data.
  std::vector<std::string> Texts(int control) const {
    std::vector<std::string> texts;
    for (const ui::ListItem& item : toolkit.Items(control)) texts.push_back(item.text);
    return texts;
  }

  // Reads the events from the store rather than the list, so a test sees what was saved; index is
  // a position in LoadMacroRows' order, and at() throws on a bad index, which fails the test.
  EventList StoredEvents(int index) {
    std::vector<MacroHeader> macros;
    LoadMacroRows(controller->Store(), macros);
    EventList events;
    LoadEventRows(controller->Store(), macros.at(static_cast<std::size_t>(index)).macro_id, events);
    return events;
  }

  // Same store lookup as StoredEvents, returning the header row with its name and options.
  MacroHeader StoredHeader(int index) {
    std::vector<MacroHeader> macros;
    LoadMacroRows(controller->Store(), macros);
    return macros.at(static_cast<std::size_t>(index));
  }

  // Presses (or releases) a key `after` ms after the last step.
  void Key(int evdev, bool press, std::string name, std::int64_t after = 0) {
    // now_ms is the fixture's clock, so advancing it before the key is what the recorder measures
    // as the gap before this step.
    now_ms += after;
    ASSERT_TRUE(toolkit.RecordKey(evdev, press, std::move(name)));
  }

  // Clicks record, runs the keys, advances the clock by stop_after and clicks record again only
  // while the toolkit still holds a recording control, because the recorder can stop on its own at
  // its item limit.
  void Record(const std::function<void()>& keys, std::int64_t stop_after = 0) {
    ASSERT_TRUE(toolkit.Click(kRecord));
    keys();
    now_ms += stop_after;
    if (toolkit.RecordingControl()) {
      ASSERT_TRUE(toolkit.Click(kRecord));
    }
  }

  // Picks the entry of the last opened menu whose text matches the text id; FAIL records a fatal
  // failure and returns, so a missing entry fails the test instead of silently choosing nothing.
  void ChooseMenu(int wanted_text) {
    const auto& menu = toolkit.LastMenu();
    for (std::size_t i = 0; i < menu.size(); ++i) {
      if (menu[i].text == Text(wanted_text)) return toolkit.ChooseMenuItem(static_cast<int>(i));
    }
    FAIL() << "no menu item " << Text(wanted_text);
  }
};

TEST_F(MacroPageTest, CreateDeleteAndRenameKeepTheListsAndTheStoreTogether) {
  for (int i = 0; i < 3; ++i) ASSERT_TRUE(toolkit.Click(kMacroCreate));
  EXPECT_EQ(Texts(kMacroList), (std::vector<std::string>{"Custom 1", "Custom 2", "Custom 3"}));
  // Named by the list size, even though a macro of that name exists.
  ASSERT_TRUE(toolkit.Choose(kMacroList, 0));
  ASSERT_TRUE(toolkit.Click(kMacroDelete));
  ASSERT_TRUE(toolkit.Click(kMacroCreate));
  // Two macros remained, so the new one is numbered 2 + 1 and a second "Custom 3" appears at the
  // end.
  EXPECT_EQ(Texts(kMacroList), (std::vector<std::string>{"Custom 2", "Custom 3", "Custom 3"}));
  EXPECT_EQ(toolkit.Selection(kMacroList), 2) << "the new macro is selected";
  EXPECT_EQ(Texts(kFunctionChooser3), Texts(kMacroList)) << "the buttons page follows";

  // Deleting index 0 leaves no selection.
  ASSERT_TRUE(toolkit.Choose(kMacroList, 0));
  ASSERT_TRUE(toolkit.Click(kMacroDelete));
  EXPECT_EQ(toolkit.Selection(kMacroList), -1);
  // With nothing selected the delete button is disabled.
  EXPECT_FALSE(toolkit.IsEnabled(kMacroDelete));
  EXPECT_EQ(Texts(kFunctionChooser3).size(), 2u);

  // A rename to nothing puts the stored name back; a real one reaches the
  // buttons that play the macro.
  std::vector<MacroHeader> macros;
  LoadMacroRows(controller->Store(), macros);
  // Stores a button assignment whose macro_value is the id of row 1, so the renames below must
  // reach a button that plays it.
  StoreKeyAssignment(controller->Store(), {.profile = Profile(),
                                           .key_code = 4,
                                           .macro_type = 4,
                                           .macro_value = macros[1].macro_id,
                                           .macro_desc = "Custom 3"});
  const std::string long_name(70, 'x');
  const std::string cut(64, 'x');
  // Three cases in order: blanks restore the stored "Custom 3", 70 x's are cut to 64, and a
  // non-ASCII name passes through whole.
  for (const auto& [typed, shown] :
       {std::pair<std::string, std::string>{"   ", "Custom 3"}, {long_name, cut}, {"Сброс ✓", "Сброс ✓"}}) {
    // SetItem writes the typed text into row 1 as the user would, and kValueTyped with index 1
    // tells the controller which row changed.
    toolkit.SetItem(kMacroList, 1, ui::TextItem(typed, macros[1].macro_id));
    ASSERT_TRUE(toolkit.Deliver(kMacroList, ui::event::kValueTyped, 1));
    EXPECT_EQ(Texts(kMacroList)[1], shown);
    EXPECT_EQ(StoredHeader(1).name, typed == "   " ? "Custom 3" : shown) << "a name keeps at most 64 characters";
  }
  // The last rename wins: the button's description and the chooser row both carry it.
  KeyAssignment button;
  ASSERT_TRUE(LoadKeyAssignment(controller->Store(), Profile(), 4, button));
  EXPECT_EQ(button.macro_desc, "Сброс ✓");
  EXPECT_EQ(Texts(kFunctionChooser3)[1], "Сброс ✓");
}

TEST_F(MacroPageTest, OptionsFollowTheChoicesAndTheFieldRules) {
  ASSERT_TRUE(toolkit.Click(kMacroCreate));
  EXPECT_TRUE(toolkit.IsChecked(kDelayRecorded)) << "a new macro records its delays";
  EXPECT_TRUE(toolkit.IsChecked(kPlayTimes));
  // A recorded delay needs no number, so the fixed-delay field starts disabled.
  EXPECT_FALSE(toolkit.IsEnabled(kDelayField));

  // Choosing a fixed delay fills the field with 10 and enables it.
  ASSERT_TRUE(toolkit.Click(kDelayFixed));
  EXPECT_EQ(toolkit.GetText(kDelayField), "10");
  EXPECT_TRUE(toolkit.IsEnabled(kDelayField));
  struct Case {
    int field;
    std::string typed;
    std::string shown;
  };
  // The korvane_arc_8k is numbered 201 or above: its play count ends at 255.
  ASSERT_GE(controller->State().current_type, 201);
  // Each case types into a field and sends kClick as the commit; shown is the value after
  // clamping: delay 0 to 1, 25000 to 10000, empty to 10, "25ms" to 25; play count 300 to 255,
  // empty to 1.
  for (const Case& c : {Case{kDelayField, "0", "1"}, Case{kDelayField, "25000", "10000"}, Case{kDelayField, "", "10"},
                        Case{kDelayField, "25ms", "25"}, Case{kPlayTimesField, "300", "255"},
                        Case{kPlayTimesField, "", "1"}, Case{kPlayTimesField, "7", "7"}}) {
    toolkit.SetText(c.field, c.typed);
    ASSERT_TRUE(toolkit.Deliver(c.field, ui::event::kClick));
    EXPECT_EQ(toolkit.GetText(c.field), c.shown) << c.typed;
  }
  // Only the last accepted values are stored: delay type 2 for the fixed delay with 25 ms, and
  // play type 0 for the counted play with 7.
  MacroHeader header = StoredHeader(0);
  EXPECT_EQ(header.delay_type, 2);
  EXPECT_EQ(header.delay_time, 25);
  EXPECT_EQ(header.play_type, 0);
  EXPECT_EQ(header.play_times, 7);

  // Switching to toggle stores play type 2 and resets the count to 1; option changes leave the
  // name alone.
  ASSERT_TRUE(toolkit.Click(kPlayToggle));
  header = StoredHeader(0);
  EXPECT_EQ(header.play_type, 2);
  EXPECT_EQ(header.play_times, 1);
  EXPECT_EQ(header.name, "Custom 1");
}

TEST_F(MacroPageTest, RecordingMeasuresDelaysAndStoresTheList) {
  ASSERT_TRUE(toolkit.Click(kMacroCreate));
  Record(
      [&] {
        EXPECT_EQ(toolkit.GetText(kRecord), Text(text_id::kRecordStop));
        EXPECT_FALSE(toolkit.IsEnabled(kMacroList)) << "the macro cannot change while recording";
        EXPECT_FALSE(toolkit.IsVisible(kRecordNotice)) << "the whole desktop is heard";
        Key(kEvdevA, true, "A", 500);
        Key(kEvdevA, false, "A", 45000);
        Key(kEvdevLeftShift, true, "Shift_L", 120);
      },
      2000);
  // Traced: the 500 ms before the first press adds no step, the 45000 ms gap appears as 31000 ms,
  // the 120 ms gap as it is, and the 2000 ms before the stop closes the list.
  EXPECT_EQ(Texts(kEventList), (std::vector<std::string>{"↓  A", "31000 ms", "↑  A", "120 ms", "↓  Shift", "2000 ms"}));
  EXPECT_EQ(toolkit.GetText(kRecord), Text(text_id::kRecordStart));
  EXPECT_TRUE(toolkit.IsEnabled(kMacroList));
  EXPECT_FALSE(toolkit.RecordingControl()) << "the key source is released";
  EXPECT_EQ(StoredEvents(0).size(), 6u) << "the closing delay is stored with the rest";
  // Six list items encode to 3 mouse steps, under the 101 bound, so the line has no warning sign.
  EXPECT_EQ(toolkit.GetText(kEncodedEvents), "Mouse steps: 3 of 101");
}

TEST_F(MacroPageTest, RecordingStopsAtTheLimitAndSaysWhenOnlyTheWindowIsHeard) {
  ASSERT_TRUE(toolkit.Click(kMacroCreate));
  // With no delays recorded, the 10 ms gaps add no items, and each press or release is one item.
  ASSERT_TRUE(toolkit.Click(kDelayNone));
  // Only the window is heard, which the notice must then say.
  toolkit.SetWholeDesktopRecording(false);
  ASSERT_TRUE(toolkit.Click(kRecord));
  EXPECT_TRUE(toolkit.IsVisible(kRecordNotice));
  EXPECT_EQ(toolkit.GetText(kRecordNotice), Text(text_id::kRecordsFocusOnly));
  for (int pair = 0; pair < 15; ++pair) {
    Key(kEvdevB, true, "B", 10);
    Key(kEvdevB, false, "B", 10);
  }
  EXPECT_FALSE(toolkit.RecordingControl()) << "fifteen pairs fill the 30 items";
  EXPECT_EQ(ShownMessage(), Text(text_id::kEventLimitReached));
  EXPECT_EQ(ShownTitle(), Text(text_id::kEventLimitTitle));
  EXPECT_EQ(StoredEvents(0).size(), 30u);
  // The notice hides again once the recording has stopped.
  EXPECT_FALSE(toolkit.IsVisible(kRecordNotice));
}

TEST_F(MacroPageTest, RecordingWithoutAMacroIsRefused) {
  // With no macro selected, the record click shows a message and takes no recording control.
  ASSERT_TRUE(toolkit.Deliver(kRecord, ui::event::kClick));
  EXPECT_EQ(ShownMessage(), Text(text_id::kSelectMacroFirst));
  EXPECT_FALSE(toolkit.RecordingControl());
}

TEST_F(MacroPageTest, InsertMoveEditAndDeleteStoreEveryChange) {
  ASSERT_TRUE(toolkit.Click(kMacroCreate));
  // The left-click insert gives a press, a default 10 ms delay and a release.
  ASSERT_TRUE(toolkit.Click(kEventInsert));
  ChooseMenu(text_id::kInsertLeftClick);
  EXPECT_EQ(Texts(kEventList), (std::vector<std::string>{"↓  LB", "10 ms", "↑  LB"}));
  // A key through the macro-step editor, after the selected click release.
  ASSERT_TRUE(toolkit.Choose(kEventList, 2));
  now_ms += 100;  // inserts are stamped with the clock
  // Scripted before the menu choice that opens the editor, since the modal runs inside that
  // choice: it captures B and confirms.
  toolkit.ScriptModal(ui::WindowId::kRecordEdit, [&] {
    toolkit.PressKey({ui::WindowId::kRecordEdit, record_edit::kField}, kEvdevB, "B");
    toolkit.Click({ui::WindowId::kRecordEdit, record_edit::kConfirm});
  });
  ASSERT_TRUE(toolkit.Click(kEventInsert));
  ChooseMenu(text_id::kInsertKey);
  // The key lands after row 2 as a press, 10 ms and a release, followed by another 10 ms.
  EXPECT_EQ(Texts(kEventList), (std::vector<std::string>{"↓  LB", "10 ms", "↑  LB", "↓  B", "10 ms", "↑  B", "10 ms"}));

  // The editor changes a press and its release together.
  ASSERT_TRUE(toolkit.Choose(kEventList, 3));
  EXPECT_TRUE(toolkit.IsVisible(kEventKeyField));
  EXPECT_EQ(toolkit.GetText(kEventKeyField), "B");
  // Between capture start and end the pressed A replaces B in row 3 and in its release at row 5.
  ASSERT_TRUE(toolkit.Deliver(kEventKeyField, ui::event::kCaptureStarted));
  ASSERT_TRUE(toolkit.PressKey(kEventKeyField, kEvdevA, "A"));
  ASSERT_TRUE(toolkit.Deliver(kEventKeyField, ui::event::kCaptureEnded));
  EventList stored = StoredEvents(0);
  EXPECT_EQ(stored[3].desc, "↓  A");
  EXPECT_EQ(stored[3].value, kVirtualKeyA);
  EXPECT_EQ(stored[5].desc, "↑  A");
  EXPECT_EQ(stored[5].value, kVirtualKeyA);

  ASSERT_TRUE(toolkit.Choose(kEventList, 0));
  EXPECT_TRUE(toolkit.IsVisible(kEventAction));
  ASSERT_TRUE(toolkit.Choose(kEventAction, 2));  // RB
  stored = StoredEvents(0);
  // Changing the press to RB also rewrites its release at row 2.
  EXPECT_EQ(stored[0].value, kRightButtonBits);
  EXPECT_EQ(stored[2].desc, "↑  RB");

  ASSERT_TRUE(toolkit.Choose(kEventList, 1));
  // 99999 is clamped to the 10000 ms maximum before it is stored.
  toolkit.SetText(kEventDelayField, "99999");
  ASSERT_TRUE(toolkit.Deliver(kEventDelayField, ui::event::kClick));
  EXPECT_EQ(StoredEvents(0)[1].desc, "10000 ms");

  // Moves by button and by the list's menu, then delete and clear.
  ASSERT_TRUE(toolkit.Click(kEventUp));
  // The selected delay at row 1 moves up to row 0.
  EXPECT_EQ(StoredEvents(0)[0].desc, "10000 ms");
  // The menu for row 0 moves that delay to the end; with 7 rows the selection follows it to 6.
  ASSERT_TRUE(toolkit.Deliver(kEventList, ui::event::kContextMenu, 0));
  ChooseMenu(text_id::kMoveBottom);
  EXPECT_EQ(StoredEvents(0).back().desc, "10000 ms");
  EXPECT_EQ(toolkit.Selection(kEventList), 6);
  // Delete removes the selected last row, leaving 6, and clear then empties the macro in the
  // store.
  ASSERT_TRUE(toolkit.Click(kEventDelete));
  EXPECT_EQ(StoredEvents(0).size(), 6u);
  ASSERT_TRUE(toolkit.Click(kEventClear));
  EXPECT_TRUE(StoredEvents(0).empty());
}

TEST_F(MacroPageTest, InsertingStopsAtTwoHundredEvents) {
  ASSERT_TRUE(toolkit.Click(kMacroCreate));
  const auto insert = [&](int item) {
    now_ms += 100;
    ASSERT_TRUE(toolkit.Click(kEventInsert));
    ChooseMenu(item);
  };
  // Each middle click is three events, so 66 of them make 198.
  for (int i = 0; i < 66; ++i) insert(text_id::kInsertMiddleClick);
  ASSERT_EQ(StoredEvents(0).size(), 198u);
  // A click (three events) would pass 200: refused; a delay still fits.
  insert(text_id::kInsertMiddleClick);
  EXPECT_EQ(ShownMessage(), Text(text_id::kEventLimitReached));
  EXPECT_EQ(ShownTitle(), Text(text_id::kNoInsertTitle));
  EXPECT_EQ(StoredEvents(0).size(), 198u);
  // Single delays still fit: two of them bring the count to exactly 200.
  insert(text_id::kInsertDelay);
  insert(text_id::kInsertDelay);
  EXPECT_EQ(StoredEvents(0).size(), 200u);
  ASSERT_TRUE(toolkit.Click(kEventInsert));
  EXPECT_EQ(ShownMessage(), Text(text_id::kEventLimitReached)) << "the menu does not open at 200 events";
  // 200 events encode to 132 mouse steps, over the 101 bound, so the line carries a warning sign.
  EXPECT_EQ(toolkit.GetText(kEncodedEvents), "⚠ Mouse steps: 132 of 101");
}

TEST_F(MacroPageTest, ARecordedMacroAssignedToAButtonReachesTheMouse) {
  ASSERT_TRUE(toolkit.Click(kMacroCreate));
  Record(
      [&] {
        // A press after 1 ms, its release 40 ms later and a 5 ms closing delay give the four
        // events checked below.
        Key(kEvdevA, true, "A", 1);
        Key(kEvdevA, false, "A", 40);
      },
      5);
  const EventList recorded = StoredEvents(0);
  ASSERT_EQ(recorded.size(), 4u);

  const auto buttons = toolkit.Items(kButtonList);
  // Finds the button row by its data, key code 4, instead of assuming its position in the list.
  const auto row = std::find_if(buttons.begin(), buttons.end(), [](const ui::ListItem& r) { return r.data == 4; });
  ASSERT_NE(row, buttons.end());
  ASSERT_TRUE(toolkit.Choose(kButtonList, static_cast<int>(row - buttons.begin())));
  // Assigns the first macro through the chooser; Drain then lets the queued writes reach the
  // virtual mouse.
  ASSERT_TRUE(toolkit.Choose(kFunctionChooser3, 0));
  Drain();
  const auto& macros = bus.State(mouse).settings.macros;
  ASSERT_TRUE(macros.contains(4));
  // For key 4 the mouse must hold exactly the stream MacroStream encodes from the stored events.
  EXPECT_EQ(macros.at(4), MacroStream(4, recorded));
}

TEST_F(MacroPageTest, TheListsMenuExportsAndImportsMacroFiles) {
  // Index -1 opens the list's menu with no row under the pointer.
  ASSERT_TRUE(toolkit.Deliver(kMacroList, ui::event::kContextMenu, -1));
  EXPECT_EQ(toolkit.LastMenu().size(), 1u) << "without a macro only import is offered";
  ASSERT_TRUE(toolkit.Click(kMacroCreate));
  ASSERT_TRUE(toolkit.Click(kEventInsert));
  ChooseMenu(text_id::kInsertRightClick);

  const std::string file = (home / "custom.xml").string();
  ASSERT_TRUE(toolkit.Deliver(kMacroList, ui::event::kContextMenu, 0));
  // With a macro under the pointer the menu offers four entries.
  ASSERT_EQ(toolkit.LastMenu().size(), 4u);
  // The file dialog is scripted before the menu choice that opens it.
  toolkit.ScriptFileDialog(file);
  ChooseMenu(text_id::kExport);
  ASSERT_TRUE(std::filesystem::exists(file));

  ASSERT_TRUE(toolkit.Deliver(kMacroList, ui::event::kContextMenu, 0));
  toolkit.ScriptFileDialog(file);
  ChooseMenu(text_id::kImport);
  // The import finishes away from the window's handler, so the list is polled until the copy
  // appears.
  ASSERT_TRUE(PumpUntil([&] { return Texts(kMacroList).size() == 2; }));
  EXPECT_EQ(Texts(kMacroList), (std::vector<std::string>{"Custom 1", "Custom 1"}));
  EXPECT_EQ(toolkit.Selection(kMacroList), 0) << "the selection stays";
  EXPECT_EQ(Texts(kFunctionChooser3).size(), 2u) << "the buttons page follows";
  // The copy at row 1 carries the right click's three events.
  EXPECT_EQ(StoredEvents(1).size(), 3u);

  ASSERT_TRUE(toolkit.Deliver(kMacroList, ui::event::kContextMenu, 0));
  toolkit.ScriptFileDialog((home / "missing.xml").string());
  ChooseMenu(text_id::kImportAllMacros);
  // The failure text is followed by the reason after a blank line.
  const std::string failed = Text(text_id::kImportFailed) + "\n\nno such file";
  EXPECT_TRUE(PumpUntil([&] { return ShownMessage() == failed; })) << ShownMessage();
  EXPECT_EQ(Texts(kMacroList).size(), 2u) << "an unreadable file imports nothing";

  // The buttons under the list do what the menu does.
  const std::string all = (home / "all.xml").string();
  ASSERT_TRUE(toolkit.Click(kMacroExport));
  ASSERT_EQ(toolkit.LastMenu().size(), 2u) << "export the macro or all of them";
  toolkit.ScriptFileDialog(all);
  ChooseMenu(text_id::kExportAllMacros);
  ASSERT_TRUE(std::filesystem::exists(all));
  // A successful export names the path it wrote.
  EXPECT_EQ(ShownMessage(), Text(text_id::kFileSavedTo) + " " + all);
  toolkit.ScriptFileDialog(all);
  ASSERT_TRUE(toolkit.Click(kMacroImport));
  // all.xml holds both macros, so importing it brings the list from two rows to four.
  ASSERT_TRUE(PumpUntil([&] { return Texts(kMacroList).size() == 4; }));
}

// An import reads and stores on a thread of its own, so the window keeps
// answering while it runs: here it waits for the settings database the test
// holds, which an import on the window's own thread would simply take. A
// file over a bound is refused whole with a message naming the macro.
TEST_F(MacroPageTest, ImportsRunBesideTheWindowAndAFileOverABoundIsTold) {
  ASSERT_TRUE(toolkit.Click(kMacroCreate));
  const std::string file = (home / "custom.xml").string();
  ASSERT_TRUE(toolkit.Deliver(kMacroList, ui::event::kContextMenu, 0));
  toolkit.ScriptFileDialog(file);
  ChooseMenu(text_id::kExport);
  {
    // While the test holds the store's lock, the import cannot store, yet a pump still returns, so
    // the list keeps one row.
    const ConfigStore::Lock held = controller->Store().Hold();
    ASSERT_TRUE(toolkit.Deliver(kMacroList, ui::event::kContextMenu, 0));
    toolkit.ScriptFileDialog(file);
    ChooseMenu(text_id::kImport);
    toolkit.Pump();
    EXPECT_EQ(Texts(kMacroList).size(), 1u) << "the import ran on the window's thread";
  }
  // Leaving the block releases the lock, and the import completes with its copy.
  ASSERT_TRUE(PumpUntil([&] { return Texts(kMacroList).size() == 2; }));
  EXPECT_EQ(toolkit.Selection(kMacroList), 0) << "the selection stays";

  std::string items;
  // 201 items: one more than the 200-event bound.
  for (int i = 0; i < 201; ++i) items += "<item type='1' value='10'/>";
  const auto refused = home.Write("refused.xml",
                                  "<macro><macro_item macro_name='Fine'/><macro_item macro_name='Burst'>"
                                  "<record_item>" +
                                      items + "</record_item></macro_item></macro>");
  ASSERT_TRUE(toolkit.Deliver(kMacroList, ui::event::kContextMenu, 0));
  toolkit.ScriptFileDialog(refused.string());
  ChooseMenu(text_id::kImportAllMacros);
  // The message is filled with 2, 201 and 200 and names "Burst"; "Fine", though within the bound,
  // is not stored either.
  const std::string told = FillNumbers(Text(text_id::kImportTooManyEvents), {2, 201, 200}) + "\n\nBurst";
  EXPECT_TRUE(PumpUntil([&] { return ShownMessage() == told; })) << ShownMessage();
  EXPECT_EQ(ShownTitle(), Text(text_id::kImport));
  std::vector<MacroHeader> stored;
  LoadMacroRows(controller->Store(), stored);
  EXPECT_EQ(stored.size(), 2u) << "nothing of the refused file is stored";
  EXPECT_EQ(Texts(kMacroList).size(), 2u);
}

}  // namespace
}  // namespace korvane::test
