#include "buttons/button_image.hpp"

#include <gtest/gtest.h>

#include <vector>

#include "macros/macro_encoding.hpp"
#include "store/key_table.hpp"
#include "store/macro_table.hpp"
#include "store/profile_table.hpp"
#include "support/mouse_image_check.hpp"
#include "support/worker_fixture.hpp"
#include "worker/profile_switch.hpp"

namespace korvane::test {
namespace {

using Bytes = std::vector<std::uint8_t>;

// The buttons' part of the image on a worker connected to a virtual mouse.
class ButtonImageTest : public WorkerFixture {
 protected:
  void Connect(const std::string& model = "korvane_arc_8k") {
    sim::PresetOptions options;
    options.model = model;
    for (sim::VirtualDevice& device : sim::BuildPreset(resources, options).devices) ids_.push_back(bus.Add(device));
    queue.Push(kTaskStartupScan);
    worker.Start();
    ASSERT_TRUE(WaitForTask(kTaskStartupScan));
  }

  // A macro of key presses and releases of one key.
  int AddMacro(int key_events, int key = 0x41) {
    const int id = InsertMacroRow(store, "Custom " + std::to_string(key_events));
    InsertEventRows(store, Events(id, key_events, key));
    return id;
  }
  static std::vector<MacroEvent> Events(int id, int key_events, int key) {
    std::vector<MacroEvent> events;
    for (int i = 0; i < key_events; ++i) {
      events.push_back(MacroEvent{.macro_id = id, .type = i % 2 ? 3 : 2, .record_index = i, .value = key});
    }
    return events;
  }

  void AssignMacro(int profile, int key_code, int macro_id) {
    KeyAssignment a{.profile = profile, .key_code = key_code, .macro_type = 4, .macro_value = macro_id};
    ASSERT_GT(StoreKeyAssignment(store, a), 0);
  }

  // Runs the task once more; returns the commands it sent.
  std::vector<std::uint8_t> Run(TaskCode code) {
    const std::size_t before = bus.State(ids_.at(0)).log.size();
    const std::string done = "done " + std::to_string(code);
    const int finished = events.Count(done + " 1") + events.Count(done + " 0");
    queue.Push(code);
    EXPECT_TRUE(WaitFor([&] { return events.Count(done + " 1") + events.Count(done + " 0") > finished; }));
    std::vector<std::uint8_t> sent;
    const auto log = bus.State(ids_.at(0)).log;
    for (std::size_t i = before; i < log.size(); ++i) sent.push_back(log[i].command);
    return sent;
  }

  sim::MouseState Mouse() { return bus.State(ids_.at(0)); }
  std::optional<std::string> NotHeld() { return FirstPayloadNotHeld(Mouse(), worker.ImageOf(state.current_profile)); }

  std::vector<sim::VirtualBus::DeviceId> ids_;
};

TEST_F(ButtonImageTest, AnAssignedMacroGoesBeforeItsTableAndOnlyOnce) {
  Connect();
  AssignMacro(state.current_profile, 3, AddMacro(2));
  EXPECT_EQ(Run(kTaskButtons), (Bytes{0x08, 0x09}));
  EXPECT_EQ(Mouse().settings.macros.at(3), (Bytes{0x03, 0x30, 0x01, 0x00, 0x04, 0xB0, 0x01, 0x00, 0x04}));
  const Bytes table = Mouse().settings.buttons;
  ASSERT_EQ(table.size(), 27u);
  EXPECT_EQ((Bytes{table[9], table[10], table[11]}), (Bytes{0x90, 0x23, 0x01}));
  EXPECT_EQ(Run(kTaskButtons), Bytes{}) << "the mouse holds both";
  EXPECT_EQ(NotHeld(), std::nullopt);
}

// Editing the events of a macro a button plays sends its stream again,
// and only the stream: the table entry has not changed.
TEST_F(ButtonImageTest, AnEditedMacroReachesTheMouse) {
  Connect();
  const int macro = AddMacro(2);
  AssignMacro(state.current_profile, 3, macro);
  Run(kTaskButtons);
  DeleteEventRows(store, macro);
  InsertEventRows(store, Events(macro, 4, 0x42));
  EXPECT_EQ(Run(kTaskButtons), (Bytes{0x08}));
  EXPECT_EQ(Mouse().settings.macros.at(3).size(), 1u + 4 * 4);
  EXPECT_EQ(NotHeld(), std::nullopt);
}

// Button 4 plays one macro in profile 1 and another in profile 2: each
// switch sends the stream the profile's button plays.
TEST_F(ButtonImageTest, AProfileSwitchSendsTheMacrosItsButtonsPlay) {
  Connect();
  const int seven = AddMacro(7, 0x41);
  const int twenty = AddMacro(20, 0x42);
  AssignMacro(1, 3, seven);
  AssignMacro(2, 3, twenty);
  for (const int profile : {1, 2, 1}) {
    SwitchProfile(store, state, queue, profile);
    ASSERT_TRUE(WaitFor([&] { return events.Count("done 5 1") + events.Count("done 5 0") > 0 && !NotHeld(); }))
        << "profile " << profile << ": " << NotHeld().value_or("");
    std::vector<MacroEvent> expected;
    LoadEventRows(store, profile == 1 ? seven : twenty, expected);
    EXPECT_EQ(Mouse().settings.macros.at(3), MacroStream(3, expected)) << "profile " << profile;
  }
}

TEST_F(ButtonImageTest, AMacroTooLongForTheMouseIsNeverSent) {
  Connect();
  AssignMacro(state.current_profile, 3, AddMacro(102));
  for (const auto command : Run(kTaskButtons)) EXPECT_NE(command, 0x08);
  const Bytes table = Mouse().settings.buttons;
  EXPECT_EQ((Bytes{table[9], table[10], table[11]}), (Bytes{0x10, 0x08, 0x00}));
}

// A model whose buttons 7 and 8 are DPI + and DPI - keeps them through a
// table write (a profile switch sends one).
TEST_F(ButtonImageTest, TheModelsDpiButtonsStayDpiButtons) {
  Connect("korvane_slate");
  SwitchProfile(store, state, queue, 2);
  ASSERT_TRUE(WaitFor([&] { return events.Count("done 5 1") > 0; }));
  const Bytes table = Mouse().settings.buttons;
  ASSERT_EQ(table.size(), 27u);
  EXPECT_EQ((Bytes{table[18], table[19], table[20]}), (Bytes{0x40, 0x02, 0x00}));
  EXPECT_EQ((Bytes{table[21], table[22], table[23]}), (Bytes{0x40, 0x03, 0x00}));
}

}  // namespace
}  // namespace korvane::test
