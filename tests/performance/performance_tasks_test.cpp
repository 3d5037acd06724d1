/*
 * Runs the performance tasks on a worker attached to a simulated mouse on a virtual bus, then
 * checks the commands the mouse logged and the settings it ends with. Connect adds the preset's
 * devices, runs the startup scan and makes the default light rows. Later tasks are pushed on the
 * queue and awaited through "done <code> <ok>" event lines. Taking LogSize before an action and
 * LogFrom after it isolates the commands that action sent. Other tests damage the SQLite store
 * behind the session, or make the mouse drop or delay answers, and check that neither the mouse
 * nor the store changes.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>

#include "performance/lighting_model.hpp"
#include "store/light_table.hpp"
#include "support/worker_fixture.hpp"
#include "worker/profile_switch.hpp"

namespace korvane::test {
namespace {

// The performance handlers (registered by the session) on a worker
// connected to a virtual mouse.
class PerformanceTasksTest : public WorkerFixture {
 protected:
  // Every device of the preset is added and its id kept, the first being the mouse the log helpers
  // read; the scan must finish before the light rows are made for the current profile with the
  // model's enabled modes.
  void Connect(sim::PresetOptions options = {}) {
    for (sim::VirtualDevice& device : sim::BuildPreset(resources, options).devices) ids_.push_back(bus.Add(device));
    queue.Push(kTaskStartupScan);
    worker.Start();
    ASSERT_TRUE(WaitForTask(kTaskStartupScan));
    EnsureDefaultLightRows(store, state.current_profile, model.Get().light_modes);
  }

  // Runs the task once more and waits for it; whether it succeeded.
  bool Run(TaskCode code) {
    // Counts finished runs of this code whatever their outcome, so a rise over the count taken
    // before the push marks this run's end even when the code ran earlier.
    const auto finished = [&] {
      return events.Count("done " + std::to_string(code) + " 1") + events.Count("done " + std::to_string(code) + " 0");
    };
    const int before = finished();
    queue.Push(code);
    EXPECT_TRUE(WaitFor([&] { return finished() > before; }));
    // Success needs a success line for this code that is also the newest event line, so a failure
    // logged last makes the run count as failed even after earlier successes.
    return events.Count("done " + std::to_string(code) + " 1") > 0 &&
           events.Lines().back() == "done " + std::to_string(code) + " 1";
  }

  // The commands logged since `from`, in order.
  std::vector<sim::LoggedCommand> LogFrom(std::size_t from) {
    // Copies the mouse's log from index from onward; from must not exceed the log's size.
    const auto& log = bus.State(mouse()).log;
    return {log.begin() + static_cast<std::ptrdiff_t>(from), log.end()};
  }
  std::size_t LogSize() { return bus.State(mouse()).log.size(); }
  sim::VirtualBus::DeviceId mouse() const { return ids_.at(0); }

  std::vector<sim::VirtualBus::DeviceId> ids_;
};

// Keeps only the command byte of each logged command, in log order.
std::vector<std::uint8_t> CommandsOf(const std::vector<sim::LoggedCommand>& log) {
  std::vector<std::uint8_t> out;
  for (const sim::LoggedCommand& c : log) out.push_back(c.command);
  return out;
}

// With nothing known of what the mouse holds (the device selected again), a
// profile switch sends the whole image in its order.
TEST_F(PerformanceTasksTest, ProfileSwitchWritesButtonsLightingDpiColoursRateSensorAndPowerInOrder) {
  Connect();
  // Profile 2 gets light rows, rate code 2, 1200 DPI on level 0 and active light mode 3; selecting
  // the device again before the switch leaves nothing known to skip.
  EnsureDefaultLightRows(store, 2, model.Get().light_modes);
  SetConfigValue(store, 2, ConfigKey::kReportRate, "2");
  SetConfigValue(store, 2, ConfigKey::kDpiGroup0Value, "1200");
  MarkActiveLight(store, 2, 3);
  ASSERT_TRUE(Run(kTaskSelectDevice));
  const std::size_t from = LogSize();
  ASSERT_TRUE(SwitchProfile(store, state, queue, 2));
  ASSERT_TRUE(WaitForTask(kTaskWriteProfile));
  EXPECT_TRUE(events.Has("done 5 1"));
  // By the test's name these are buttons, lighting, DPI levels, DPI colours, report rate, sensor
  // and power.
  EXPECT_EQ(CommandsOf(LogFrom(from)), (std::vector<std::uint8_t>{0x09, 0x05, 0x03, 0x04, 0x02, 0x06, 0x07}));
  const sim::Settings& mouse_now = bus.State(mouse()).settings;
  EXPECT_EQ(mouse_now.report_rate, 2);
  EXPECT_EQ(mouse_now.lighting.mode, 3) << "the new profile's active mode";
  // (1200 - 50) / 50 = 23, with code 0 at 50 DPI.
  EXPECT_EQ(mouse_now.dpi_codes[0], 23) << "1200 DPI on the mouse's sensor (steps of 50)";

  // No light rows were made for profile 4, yet its write must still succeed and leave the mouse in
  // mode 1.
  ASSERT_TRUE(SwitchProfile(store, state, queue, 4));
  // Waits until two write-profile runs have finished in all, counting both outcomes.
  ASSERT_TRUE(WaitFor([&] { return events.Count("done 5 1") + events.Count("done 5 0") == 2; }));
  EXPECT_EQ(events.Count("done 5 1"), 2) << "a profile the lighting page never loaded gets its default rows";
  EXPECT_EQ(bus.State(mouse()).settings.lighting.mode, 1);
}

// Runs SQL on the settings database through a connection of its own, as
// another program (or damage) would change it under the running session.
void ChangeBehindTheStore(const std::string& path, const char* sql) {
  // The separate connection opens the store's own file, so the running session meets the change on
  // its next read.
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open(path.c_str(), &other), SQLITE_OK);
  EXPECT_EQ(sqlite3_exec(other, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sql;
  sqlite3_close(other);
}

// A settings store that fails while a task builds its command sends nothing:
// a failed read would otherwise become zeros on the mouse.
class BrokenStoreTest : public PerformanceTasksTest, public ::testing::WithParamInterface<const char*> {};

// Each task built from the configuration must report failure, and afterwards every mouse setting
// those commands would write must match its value from before the damage.
TEST_P(BrokenStoreTest, NothingIsSentWhenTheStoreCannotBeRead) {
  Connect();
  const sim::Settings before = bus.State(mouse()).settings;
  const std::size_t from = LogSize();
  ChangeBehindTheStore(store.Path(), GetParam());
  for (const TaskCode code : {kTaskReportRate, kTaskDpiLevels, kTaskPower, kTaskWriteProfile}) {
    EXPECT_FALSE(Run(code)) << code;
  }
  // Commands built from the configuration never go; the button table and
  // the lighting come from tables of their own and may, while they read.
  for (const sim::LoggedCommand& c : LogFrom(from)) {
    EXPECT_TRUE(c.command == report::kButtons || c.command == report::kLighting) << "sent " << int{c.command};
  }
  const sim::Settings after = bus.State(mouse()).settings;
  EXPECT_EQ(after.report_rate, before.report_rate);
  EXPECT_EQ(after.dpi_count, before.dpi_count);
  EXPECT_EQ(after.dpi_codes, before.dpi_codes);
  EXPECT_EQ(after.dpi_colours, before.dpi_colours);
  EXPECT_EQ(after.sleep, before.sleep);
  EXPECT_EQ(after.response, before.response);
}

// The first damage drops only the configuration table; the second also drops the light, key-macro
// and macro tables.
INSTANTIATE_TEST_SUITE_P(Damages, BrokenStoreTest,
                         ::testing::Values("DROP TABLE t_configdata",
                                           "DROP TABLE t_configdata; DROP TABLE t_light_data; "
                                           "DROP TABLE t_key_macro_data; DROP TABLE t_macro_data"));

// A reset the mouse did not acknowledge leaves the stored settings as they
// were: they still describe what the mouse holds.
TEST_F(PerformanceTasksTest, UnacknowledgedResetsLeaveTheStoredSettings) {
  // The current profile's rate, profile 3's sleep value and light row 1's brightness are set, so
  // any store change made by a reset would show in the checks below.
  Connect();
  SetConfigValue(store, state.current_profile, ConfigKey::kReportRate, "2");
  SetConfigValue(store, 3, ConfigKey::kSleepLight, "42");
  LightSetting row;
  ASSERT_TRUE(LoadLightRow(store, state.current_profile, 1, row));
  row.brightness = 1;
  ASSERT_TRUE(UpdateLightRow(store, 1, row));
  for (const TaskCode code : {kTaskFactoryReset, kTaskLightingRestore}) {
    // Makes the mouse drop its next command, so the reset goes unacknowledged and Run reports
    // failure.
    bus.DropCommands(mouse(), 1);
    EXPECT_FALSE(Run(code)) << code;
    EXPECT_EQ(Config(ConfigKey::kReportRate), "2") << code;
    std::string sleep;
    GetConfigValue(store, 3, ConfigKey::kSleepLight, sleep);
    EXPECT_EQ(sleep, "42") << code;
    LightSetting now;
    ASSERT_TRUE(LoadLightRow(store, state.current_profile, 1, now));
    EXPECT_EQ(now.brightness, 1) << code;
  }
}

// A model whose light page is hidden runs the same switch as above, and the sequence must lack the
// lighting command 0x05.
TEST_F(PerformanceTasksTest, AModelWithoutLightingNeverGetsALightingCommand) {
  sim::PresetOptions options;
  options.model = "korvane_slate";
  Connect(options);
  ASSERT_FALSE(model.Get().light_page_shown);
  ASSERT_TRUE(Run(kTaskSelectDevice));
  const std::size_t from = LogSize();
  ASSERT_TRUE(SwitchProfile(store, state, queue, 3));
  ASSERT_TRUE(WaitForTask(kTaskWriteProfile));
  EXPECT_EQ(CommandsOf(LogFrom(from)), (std::vector<std::uint8_t>{0x09, 0x03, 0x04, 0x02, 0x06, 0x07}));
}

TEST_F(PerformanceTasksTest, EachQueuedDpiWriteSendsTheValueStoredWhenItRuns) {
  Connect();
  const std::size_t from = LogSize();
  // The mouse's sensor counts in steps of 50 from 50 DPI (code 0).
  const std::vector<int> expected{15, 31, 63};
  // Each value is stored and its task run before the next is stored, so each payload holds the
  // value stored when its task ran: (800 - 50) / 50 = 15, then 31 and 63.
  for (const int dpi : {800, 1600, 3200}) {
    SetConfigValue(store, state.current_profile, ConfigKey::kDpiGroup0Value, std::to_string(dpi));
    EXPECT_TRUE(Run(kTaskDpiLevels));
  }
  std::vector<int> sent;
  for (const sim::LoggedCommand& c : LogFrom(from)) {
    // Bytes 1 and 2 of the payload hold level 0's code, low byte first.
    ASSERT_EQ(c.command, 0x03);
    EXPECT_EQ(c.length, 0x25);
    sent.push_back(c.payload.at(1) | c.payload.at(2) << 8);
  }
  EXPECT_EQ(sent, expected);
}

// The power task and the response-time task each send one command whose payload is sleep,
// move-wakeup, move-light-off and response time, in that order; only the last byte differs between
// the two.
TEST_F(PerformanceTasksTest, Codes13And14SendTheSamePowerCommand) {
  Connect();
  for (const auto& [key, value] : {std::pair{ConfigKey::kSleepLight, "120"},
                                   {ConfigKey::kMoveWakeup, "0"},
                                   {ConfigKey::kMoveCloseLight, "1"},
                                   {ConfigKey::kButtonRespondTime, "12"}}) {
    SetConfigValue(store, state.current_profile, key, value);
  }
  const std::size_t from = LogSize();
  EXPECT_TRUE(Run(kTaskPower));
  SetConfigValue(store, state.current_profile, ConfigKey::kButtonRespondTime, "4");
  EXPECT_TRUE(Run(kTaskResponseTime));
  const auto log = LogFrom(from);
  ASSERT_EQ(log.size(), 2u);
  EXPECT_EQ(log[0].payload, (std::vector<std::uint8_t>{120, 0, 1, 12}));
  EXPECT_EQ(log[1].payload, (std::vector<std::uint8_t>{120, 0, 1, 4}));
  EXPECT_EQ(bus.State(mouse()).settings.response, 4);
}

TEST_F(PerformanceTasksTest, StoredValuesOutOfRangeAreHeldOrNotSent) {
  Connect();
  // Rate code 7 matches no rate, and lift-off 5 and sensor flag 8 are stored as raw values.
  SetConfigValue(store, state.current_profile, ConfigKey::kReportRate, "7");
  SetConfigValue(store, state.current_profile, ConfigKey::kLiftOffHeight, "5");
  SetConfigValue(store, state.current_profile, ConfigKey::kSensorFlag, "8");
  const std::size_t from = LogSize();
  // One pass sends every payload that differs: the sensor options, held to
  // range, and no report rate, since the stored code is none.
  EXPECT_TRUE(Run(kTaskReportRate));
  const auto log = LogFrom(from);
  ASSERT_EQ(CommandsOf(log), std::vector<std::uint8_t>{0x06});
  // The sensor options as sent after holding the stored values to range.
  EXPECT_EQ(log[0].payload, (std::vector<std::uint8_t>{1, 1, 0, 0, 0}));
}

// The wired preset's devices start with sensor options {1, 0} and lift-off 2; the scan's read-back
// must store flag 8 and height 2.
TEST_F(PerformanceTasksTest, ReadBackStoresTheSensorOptionsTheMouseHas) {
  sim::PresetOptions options;
  options.preset = sim::Preset::kWired;
  ASSERT_FALSE(sim::BuildPreset(resources, options).devices.empty());
  // The loop takes each device by value, so the changes go into the copy added to the bus.
  for (sim::VirtualDevice device : sim::BuildPreset(resources, options).devices) {
    device.state.settings.sensor_options = {1, 0};
    device.state.settings.liftoff = 2;
    ids_.push_back(bus.Add(device));
  }
  queue.Push(kTaskStartupScan);
  worker.Start();
  ASSERT_TRUE(WaitForTask(kTaskStartupScan));
  EXPECT_EQ(Config(ConfigKey::kSensorFlag), "8");
  EXPECT_EQ(Config(ConfigKey::kLiftOffHeight), "2");
}

// The button reports 4 levels at level 2; after the stored index is set to 0, the same report sets
// it back to 2, and the mouse logs nothing in the meantime.
TEST_F(PerformanceTasksTest, DpiButtonStoresChangesOnceAndWritesNothingBack) {
  Connect();
  const std::size_t from = LogSize();
  ASSERT_TRUE(bus.PressDpiButton(mouse(), 4, 2));
  ASSERT_TRUE(WaitFor([&] { return events.Has("dpi 4 2"); }));
  EXPECT_EQ(Config(ConfigKey::kDpiCount), "4");
  EXPECT_EQ(Config(ConfigKey::kDpiIndex), "2");
  SetConfigValue(store, state.current_profile, ConfigKey::kDpiIndex, "0");
  ASSERT_TRUE(bus.PressDpiButton(mouse(), 4, 2));
  ASSERT_TRUE(WaitFor([&] { return events.Count("dpi 4 2") == 2; }));
  EXPECT_EQ(Config(ConfigKey::kDpiIndex), "2") << "the stored level follows the mouse, although the page showed it";
  EXPECT_TRUE(LogFrom(from).empty()) << "nothing is written back";
}

// Mode 3 is sent first, so the stored and current mode after the restore must match the factory
// mode read from the mouse, and a page event must name the lighting page.
TEST_F(PerformanceTasksTest, LightingRestoreReadsTheMousesEffectBack) {
  Connect();
  ASSERT_TRUE(ChangeLightMode({store, state, queue}, 3));
  ASSERT_TRUE(WaitForTask(kTaskLighting));
  const std::size_t from = LogSize();
  EXPECT_TRUE(Run(kTaskLightingRestore));
  // The read tells mode, brightness and speed, not the colours: the
  // profile's lighting goes to the mouse again.
  EXPECT_EQ(CommandsOf(LogFrom(from)), (std::vector<std::uint8_t>{0x0E, 0x15, 0x05}));
  const int factory_mode = bus.State(mouse()).factory.lighting.mode;
  EXPECT_EQ(LoadActiveLightMode(store, state.current_profile), factory_mode);
  EXPECT_EQ(state.current_light_mode, factory_mode);
  EXPECT_TRUE(events.Has("pages " + std::to_string(kLightingPage)));
}

// Level 0's value 12345 and colour 1 are sent first; the reset then stores 400 and 255 and sends
// one levels and one colours command, and 255 arrives as {255, 0, 0}.
TEST_F(PerformanceTasksTest, DpiResetStoresTheModelDefaultsAndSendsThem) {
  Connect();
  SetConfigValue(store, state.current_profile, ConfigKey::kDpiGroup0Value, "12345");
  SetConfigValue(store, state.current_profile, ConfigKey::kDpiGroup0Rgb, "1");
  ASSERT_TRUE(Run(kTaskDpiLevels));
  ASSERT_TRUE(Run(kTaskDpiColours));
  const std::size_t from = LogSize();
  EXPECT_TRUE(Run(kTaskDpiReset));
  EXPECT_EQ(Config(ConfigKey::kDpiGroup0Value), "400");
  EXPECT_EQ(Config(ConfigKey::kDpiGroup0Rgb), "255");
  EXPECT_EQ(CommandsOf(LogFrom(from)), (std::vector<std::uint8_t>{0x03, 0x04}));
  EXPECT_EQ(bus.State(mouse()).settings.dpi_colours[0], (sim::Colour{255, 0, 0}));
}

// Two commands are answered busy for 10 seconds, so the restore fails while the active mode stays
// 3 and row 3 equals its earlier copy.
TEST_F(PerformanceTasksTest, ALightingReadAnsweredWithAnErrorStatusLeavesTheRowsAsTheyWere) {
  Connect();
  ASSERT_TRUE(ChangeLightMode({store, state, queue}, 3));
  ASSERT_TRUE(WaitForTask(kTaskLighting));
  LightSetting before;
  LoadLightRow(store, state.current_profile, 3, before);
  // The restore and the read are both answered busy, their real answers
  // coming only after the acknowledgement window.
  bus.AnswerBusy(mouse(), 2, std::chrono::seconds(10));
  EXPECT_FALSE(Run(kTaskLightingRestore));
  EXPECT_EQ(LoadActiveLightMode(store, state.current_profile), 3);
  LightSetting after;
  LoadLightRow(store, state.current_profile, 3, after);
  EXPECT_EQ(after, before);
}

}  // namespace
}  // namespace korvane::test
