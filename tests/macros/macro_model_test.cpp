/*
 * Tests for macro recording, event-list editing, macro options, displayed macro names and the
 * macro store. The recorder and the Insert and Move helpers work on an EventList in memory. The
 * option and name helpers turn stored headers and names into what the dialog shows and back. The
 * store tests write that list and its header through the fixture's store_ and check that key
 * assignments follow a rename.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/text_ids.hpp"
#include "language/language_catalog.hpp"
#include "macros/macro_events.hpp"
#include "macros/macro_names.hpp"
#include "macros/macro_recorder.hpp"
#include "macros/macro_store.hpp"
#include "platform/app_settings.hpp"
#include "store/key_table.hpp"
#include "store/macro_table.hpp"
#include "support/store_fixture.hpp"

namespace korvane {
namespace {

// The key code every test records, always paired with the text "A".
constexpr int kKeyA = 0x41;

// The list as (type, value) pairs: what a test compares.
std::vector<std::pair<int, int>> Shape(const EventList& list) {
  // Only type and value are kept, so descriptions and indexes never affect a comparison.
  std::vector<std::pair<int, int>> shape;
  for (const MacroEvent& event : list) shape.emplace_back(event.type, event.value);
  return shape;
}

// One recording run: the mode and fixed delay given to Start, the clock times of the key events,
// the time Stop is called, and the (type, value) list expected.
struct RecordingCase {
  const char* name;
  DelayMode mode;
  int fixed_delay;
  std::vector<std::int64_t> key_times;  // alternately press and release of A
  std::int64_t stop_time;
  std::vector<std::pair<int, int>> expected;
};

TEST(MacroRecorder, DelaysFollowTheModeAndTheClock) {
  // In the measured case, press at 1000, release at 46000, press at 46050 and stop at 48050 give
  // no delay before the first event. The 45000 gap is cut to 31000, the 50 gap stays, and the stop
  // adds 48050 - 46050 = 2000.
  const std::vector<RecordingCase> cases{
      {"measured, the first event without a delay, long gaps cut, the closing delay",
       DelayMode::kMeasured,
       0,
       {1000, 46000, 46050},
       48050,
       {{kEventKeyDown, kKeyA},
        {kEventDelay, 31000},
        {kEventKeyUp, kKeyA},
        {kEventDelay, 50},
        {kEventKeyDown, kKeyA},
        {kEventDelay, 2000}}},
      {"no delays", DelayMode::kNone, 25, {10, 500}, 900, {{kEventKeyDown, kKeyA}, {kEventKeyUp, kKeyA}}},
      {"a fixed delay before every event but the first, and after the last",
       DelayMode::kFixed,
       25,
       {10, 500},
       900,
       {{kEventKeyDown, kKeyA}, {kEventDelay, 25}, {kEventKeyUp, kKeyA}, {kEventDelay, 25}}},
  };
  for (const RecordingCase& c : cases) {
    SCOPED_TRACE(c.name);
    EventList list;
    MacroRecorder recorder;
    recorder.Start(list, c.mode, c.fixed_delay, 1);
    // Key times alternate, so odd entries are presses and even ones releases; a case may end on a
    // press.
    bool press = true;
    for (const std::int64_t time : c.key_times) {
      EXPECT_EQ(recorder.Record(press, kKeyA, "A", time), MacroRecorder::Outcome::kRecorded);
      press = !press;
    }
    recorder.Stop(c.stop_time);
    EXPECT_FALSE(recorder.Recording());
    EXPECT_EQ(Shape(list), c.expected);
  }
}

TEST(MacroRecorder, FifteenPairsFillTheListAndStopTheRecording) {
  EventList list;
  MacroRecorder recorder;
  recorder.Start(list, DelayMode::kNone, 0, 1);
  // Fourteen pairs plus one press make 29 events with no delays; the next release is the 30th and
  // hits the limit.
  for (int pair = 0; pair < 14; ++pair) {
    ASSERT_EQ(recorder.Record(true, kKeyA, "A", 10 * pair), MacroRecorder::Outcome::kRecorded);
    ASSERT_EQ(recorder.Record(false, kKeyA, "A", 10 * pair + 5), MacroRecorder::Outcome::kRecorded);
  }
  EXPECT_EQ(recorder.Record(true, kKeyA, "A", 500), MacroRecorder::Outcome::kRecorded);
  // The event that reaches the limit is still appended, as list.back() shows, and the recorder
  // stops itself.
  EXPECT_EQ(recorder.Record(false, kKeyA, "A", 505), MacroRecorder::Outcome::kLimitReached);
  EXPECT_FALSE(recorder.Recording());
  EXPECT_EQ(list.size(), kRecordLimit);
  EXPECT_EQ(list.front().desc, "↓  A");
  EXPECT_EQ(list.back().desc, "↑  A");
}

TEST(EventList, InsertsLandAfterTheSelectionAndMovesKeepEveryItem) {
  EventList list;
  // A click goes in as down, a 10 ms delay and up; on an empty list with no selection it lands at
  // index 0.
  EXPECT_EQ(InsertClick(list, std::nullopt, kLeftButtonBits, 100), 0u);
  EXPECT_EQ(InsertKeyStroke(list, 0, kKeyA, "A", 200), 1u) << "after the selected press";
  // The stroke's four events sit between the press and the release of the click, and the click
  // keeps its own delay before its release.
  EXPECT_EQ(Shape(list), (std::vector<std::pair<int, int>>{{kEventMouseDown, 1},
                                                           {kEventKeyDown, kKeyA},
                                                           {kEventDelay, 10},
                                                           {kEventKeyUp, kKeyA},
                                                           {kEventDelay, 10},
                                                           {kEventDelay, 10},
                                                           {kEventMouseUp, 1}}));
  EXPECT_EQ(list[0].desc, "↓  LB");
  EXPECT_EQ(list[2].desc, "10 ms");
  EXPECT_EQ(InsertDelay(list, 0, 300), 0u) << "a delay goes before the selection";
  // Four records for the two presses and two releases; the 300 ms delay added above folds into
  // them.
  EXPECT_EQ(EncodedRecords(list), 4u) << "delays make no record of their own";

  // Moving the same item to the bottom and back to the top must give the list it started from.
  const EventList before = list;
  EXPECT_EQ(MoveToBottom(list, 0), list.size() - 1);
  EXPECT_EQ(MoveToTop(list, list.size() - 1), 0u);
  EXPECT_EQ(list, before);
  // Moves at either end return the index unchanged rather than wrapping.
  EXPECT_EQ(MoveUp(list, 0), 0u) << "the first stays first";
  EXPECT_EQ(MoveDown(list, list.size() - 1), list.size() - 1);
  EXPECT_EQ(MoveDown(list, 1), 2u);
  EXPECT_EQ(list[2], before[1]);
}

TEST(MacroOptions, ChoicesMapToTheHeaderAndFieldsClamp) {
  MacroHeader header{.macro_id = 3, .name = "Aim", .play_type = 0, .play_times = 7, .delay_type = 2, .delay_time = 40};
  // Play type 0 with a count of 7 maps to the third play choice (2); delay type 2 maps to delay
  // choice 2, and the mapping round-trips.
  const MacroOptionChoices choices = ChoicesOf(header);
  EXPECT_EQ(choices.delay_choice, 2);
  EXPECT_EQ(choices.play_choice, 2);
  EXPECT_EQ(WithChoices(header, choices), header);
  const MacroHeader mode1 =
      WithChoices(header, {.delay_choice = 0, .delay_time = 0, .play_choice = 0, .play_times = 9});
  EXPECT_EQ(mode1.play_type, 1);
  EXPECT_EQ(mode1.play_times, 1) << "a count only with the third play choice";
  EXPECT_EQ(mode1.name, "Aim");

  // Delay text clamps to 1..10000, is 10 when empty and ignores trailing non-digits.
  EXPECT_EQ(ReadDelayField(""), 10);
  EXPECT_EQ(ReadDelayField("0"), 1);
  EXPECT_EQ(ReadDelayField("20000"), 10000);
  EXPECT_EQ(ReadDelayField("12x"), 12);
  // A count of 300 passes with 150 as the second argument but is capped at 255 with 201; an empty
  // count gives 1.
  EXPECT_EQ(ReadPlayCountField("300", 150), 300);
  EXPECT_EQ(ReadPlayCountField("300", 201), 255);
  EXPECT_EQ(ReadPlayCountField("", 201), 1);
}

TEST(MacroNames, DefaultWordsAreShownInTheCurrentLanguage) {
  test::TempDir dir;
  AppSettings settings(dir / "config");
  LanguageCatalog languages(KORVANE_SOURCE_DATA, settings);
  // For each language, a default name in any language is rewritten in the current one, while names
  // the user typed are left alone.
  for (const int lcid : {1028, 1033, 1041, 1042, 1049, 1058, 2052}) {
    SCOPED_TRACE(lcid);
    languages.SetCurrentLcid(lcid);
    const TextLookup text = languages.Lookup();
    const std::string word = text(text_id::kMacroDefaultName);
    EXPECT_EQ(DisplayedMacroName("Custom 2", text), word + " 2");
    EXPECT_EQ(DisplayedMacroName("自定义 5", text), word + " 5");
    EXPECT_EQ(DisplayedMacroName("Custom 2Copy", text), word + " 2 " + text(text_id::kCopy));
    EXPECT_EQ(DisplayedMacroName("Sniper", text), "Sniper") << "a name the user typed stays";
    EXPECT_EQ(DescribedMacroName("カスタム 3", text), word + " 3");
    EXPECT_EQ(DescribedMacroName("Burst Копировать", text), "Burst  " + text(text_id::kCopy));
    // A new name takes the given count plus one, so 3 gives "4".
    EXPECT_EQ(NewMacroName(text, 3), word + " 4");
  }
}

class MacroStore : public test::StoreTest {};

TEST_F(MacroStore, CreateStoreAndRenameKeepTheListAndTheButtonsInStep) {
  // Only the default-name word has text, so created names read "Custom N".
  const TextLookup text = [](int id) { return id == text_id::kMacroDefaultName ? std::string("Custom") : ""; };
  // Three rows already named "Custom 1"; the name that follows depends on the count passed, not on
  // these names.
  for (int listed = 0; listed < 3; ++listed) ASSERT_GT(InsertMacroRow(store_, "Custom 1"), 0);
  const int macro = CreateMacro(store_, text, 3);
  MacroHeader header;
  ASSERT_TRUE(LoadMacroRow(store_, macro, header));
  EXPECT_EQ(header.name, "Custom 4") << "named by the count, even beside a macro of that name";
  EXPECT_EQ(header.delay_type, 1);
  EXPECT_EQ(header.play_times, 1);

  EventList list;
  InsertKeyStroke(list, std::nullopt, kKeyA, "A", 5);
  ASSERT_EQ(StoreEventList(store_, macro, list), EventListStored::kStored);
  // Trimmed to the key press and its delay, the second store must replace all four earlier rows.
  list.resize(2);
  ASSERT_EQ(StoreEventList(store_, macro, list), EventListStored::kStored);
  std::vector<MacroEvent> stored;
  LoadEventRows(store_, macro, stored);
  ASSERT_EQ(stored.size(), 2u) << "the list replaces the events";
  EXPECT_EQ(stored[1].record_index, 1);
  EXPECT_EQ(stored[1].desc, "10 ms");

  for (const int profile : {1, 2}) {
    StoreKeyAssignment(
        store_, {.profile = profile, .key_code = 3, .macro_type = 4, .macro_value = macro, .macro_desc = "Custom 4"});
  }
  // Renaming with 1 as the last argument changes the button text in profile 1 only.
  ASSERT_TRUE(RenameMacro(store_, macro, "Spray ✦", 1));
  ASSERT_TRUE(LoadMacroRow(store_, macro, header));
  EXPECT_EQ(header.name, "Spray ✦");
  KeyAssignment row;
  ASSERT_TRUE(LoadKeyAssignment(store_, 1, 3, row));
  EXPECT_EQ(row.macro_desc, "Spray ✦");
  ASSERT_TRUE(LoadKeyAssignment(store_, 2, 3, row));
  EXPECT_EQ(row.macro_desc, "Custom 4") << "another profile keeps its text";

  // Past the mouse's 101 steps, a macro a button plays keeps its events;
  // one that no button plays takes them.
  EventList long_list;
  // Each stroke adds two key records and two delays, so 51 strokes make 102 records, one past the
  // limit.
  for (int i = 0; i < 51; ++i) InsertKeyStroke(long_list, std::nullopt, kKeyA, "A", 100 + 3 * i);
  EXPECT_EQ(StoreEventList(store_, macro, long_list), EventListStored::kTooLongForItsButton);
  LoadEventRows(store_, macro, stored);
  EXPECT_EQ(stored.size(), 2u);
  // A fresh macro is bound to no button, so the same long list is stored.
  const int unassigned = CreateMacro(store_, text, 4);
  EXPECT_EQ(StoreEventList(store_, unassigned, long_list), EventListStored::kStored);
}

}  // namespace
}  // namespace korvane
