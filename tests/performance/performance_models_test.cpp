/*
 * Exercises the performance page's model functions against a store holding one profile. Each test
 * sets configuration keys through the fixture, calls an operation on target_ (built from the
 * store, the shared ConnectionState and the TaskQueue), then checks both the stored text and the
 * task codes drained from the queue. Codes build up across calls within a test, so Queued() is
 * what empties the queue between checks. UseSensor installs the device info that DPI snapping and
 * rate offering read. The last test checks which mouse settings panel command is picked for a
 * desktop name, given a predicate that says which programs are installed.
 */
#include <gtest/gtest.h>

#include <vector>

#include "performance/dpi_model.hpp"
#include "performance/lighting_model.hpp"
#include "performance/pointer_settings.hpp"
#include "performance/rate_model.hpp"
#include "performance/sensor_power_model.hpp"
#include "store/config_table.hpp"
#include "store/light_table.hpp"
#include "store/profile_table.hpp"
#include "support/store_fixture.hpp"
#include "worker/connection_state.hpp"
#include "worker/task_queue.hpp"

namespace korvane::test {
namespace {

// One profile with the default configuration, the shared state and the
// queue the page operations write to.
class PerformanceModelTest : public StoreTest {
 protected:
  // Creates the profile every test uses and makes it current in the shared state, so operations
  // through target_ act on it; ASSERT_GT ends the test when the store gave no positive id.
  void SetUp() override {
    ProfileRecord record;
    record.name = "Profile 1";
    profile_ = AddProfile(store_, record);
    ASSERT_GT(profile_, 0);
    state_.current_profile = profile_;
  }

  // The result of GetConfigValue is not checked, so a failed read returns value as the call left
  // it.
  std::string Key(ConfigKey key) {
    std::string value;
    GetConfigValue(store_, profile_, key, value);
    return value;
  }
  void Set(ConfigKey key, const std::string& value) { SetConfigValue(store_, profile_, key, value); }

  // Pops until the queue gives nothing, so each call sees only the codes queued since the previous
  // one, in queue order.
  std::vector<int> Queued() {
    std::vector<int> codes;
    while (const auto code = queue_.Pop()) codes.push_back(*code);
    return codes;
  }

  // Replaces the shared device info with this sensor id and rate capability; the capability is 4
  // unless given.
  void UseSensor(int sensor_id, int rate_capability = 4) {
    DeviceInfoValues info;
    info.sensor_id = sensor_id;
    info.rate_capability = rate_capability;
    state_.SetInfo(info);
  }

  int profile_ = 0;
  ConnectionState state_;
  WakeSignal wake_;
  // queue_ is built on wake_, and target_ on store_, state_ and queue_; members initialise in
  // declaration order, so these declarations must stay after what they use.
  TaskQueue queue_{wake_};
  SettingsTarget target_{store_, state_, queue_};
  // Shared by the DPI operations and HandleDpiNotification; the notification test shows a report
  // equal to what it holds returns false yet still rewrites changed stored keys.
  DpiCache cache_;
};

// With 3 levels stored and index 5, setting the count to 3 pulls the index to 2, the last valid
// level, and queues one level write; counts 7 and 0 are refused and store and queue nothing.
TEST_F(PerformanceModelTest, DpiCountChangeClampsTheActiveLevel) {
  Set(ConfigKey::kDpiCount, "3");
  Set(ConfigKey::kDpiIndex, "5");
  EXPECT_TRUE(ChangeDpiCount(target_, cache_, 3));
  EXPECT_EQ(Key(ConfigKey::kDpiIndex), "2");
  EXPECT_EQ(Key(ConfigKey::kDpiCount), "3");
  EXPECT_EQ(Queued(), std::vector<int>{kTaskDpiLevels});

  EXPECT_FALSE(ChangeDpiCount(target_, cache_, 7));
  EXPECT_FALSE(ChangeDpiCount(target_, cache_, 0));
  EXPECT_EQ(Key(ConfigKey::kDpiCount), "3");
  EXPECT_TRUE(Queued().empty());
}

// With 4 levels, index 3 gives true once and false when repeated, and 4 or -1 give nullopt; only
// the first call stores and queues.
TEST_F(PerformanceModelTest, SelectingALevelQueuesOnlyWhenItChangesAndNeverPastTheCount) {
  Set(ConfigKey::kDpiCount, "4");
  EXPECT_EQ(SelectDpiLevel(target_, cache_, 3), true);
  EXPECT_EQ(SelectDpiLevel(target_, cache_, 3), false);
  EXPECT_EQ(SelectDpiLevel(target_, cache_, 4), std::nullopt);
  EXPECT_EQ(SelectDpiLevel(target_, cache_, -1), std::nullopt);
  EXPECT_EQ(Key(ConfigKey::kDpiIndex), "3");
  EXPECT_EQ(Queued(), std::vector<int>{kTaskDpiLevels});
}

// For sensor 37 the typed 7700 is stored as 7000, and slider position 55 gives 7500 while 999
// gives 10000; each accepted value queues one level write, three in all.
TEST_F(PerformanceModelTest, TypedAndSlidDpiValuesAreStoredSnappedForTheSensor) {
  UseSensor(37);
  EXPECT_EQ(TypeDpiValue(target_, 1, "7700"), 7000);
  EXPECT_EQ(Key(ConfigKey::kDpiGroup1Value), "7000");
  EXPECT_EQ(TypeDpiValue(target_, 0, "dpi"), 100) << "text that is not a number is the minimum";
  EXPECT_EQ(TypeDpiValue(target_, 6, "800"), std::nullopt) << "level 6 is never sent";
  EXPECT_EQ(SlideDpiValue(target_, 2, 55, false), 7500);
  EXPECT_EQ(SlideDpiValue(target_, 2, 999, true), 10000) << "past the slider's end";
  EXPECT_EQ(Key(ConfigKey::kDpiGroup2Value), "10000");
  EXPECT_EQ(Queued(), (std::vector<int>{kTaskDpiLevels, kTaskDpiLevels, kTaskDpiLevels}));
}

// Colour 0, a value above 24 bits and level 6 each return false and keep the stored 255; 0x00FF00
// is then stored as its decimal text, 65280.
TEST_F(PerformanceModelTest, BlackOrOutOfRangeDpiColoursAreRefused) {
  Set(ConfigKey::kDpiGroup1Rgb, "255");
  EXPECT_FALSE(SetDpiColour(target_, 1, 0));
  EXPECT_FALSE(SetDpiColour(target_, 1, 0x1000000));
  EXPECT_FALSE(SetDpiColour(target_, 6, 0x00FF00));
  EXPECT_EQ(Key(ConfigKey::kDpiGroup1Rgb), "255");
  EXPECT_TRUE(Queued().empty());
  EXPECT_TRUE(SetDpiColour(target_, 1, 0x00FF00));
  EXPECT_EQ(Key(ConfigKey::kDpiGroup1Rgb), "65280");
  EXPECT_EQ(Queued(), std::vector<int>{kTaskDpiColours});
}

// A report of 4 levels at level 2 stores count, flag and index together.
TEST_F(PerformanceModelTest, DpiNotificationStoresWhatTheMouseReportsAndIgnoresImpossibleReports) {
  EXPECT_TRUE(HandleDpiNotification(store_, state_, cache_, 4, 2));
  EXPECT_EQ(Key(ConfigKey::kDpiCount), "4");
  EXPECT_EQ(Key(ConfigKey::kDpiFlag), "4");
  EXPECT_EQ(Key(ConfigKey::kDpiIndex), "2");
  // Stored values that moved since (a profile switch, a reset) follow the
  // mouse again, although the page's cache already showed its values.
  Set(ConfigKey::kDpiCount, "6");
  Set(ConfigKey::kDpiIndex, "5");
  // False only says the report matched the cache; the checks below show the moved count and index
  // are still set back to 4 and 2.
  EXPECT_FALSE(HandleDpiNotification(store_, state_, cache_, 4, 2)) << "the cached values repeated";
  EXPECT_EQ(Key(ConfigKey::kDpiCount), "4");
  EXPECT_EQ(Key(ConfigKey::kDpiIndex), "2");
  // Zero levels, an index not below the count, and seven levels are each refused.
  for (const auto& [count, index] : {std::pair{0, 0}, {3, 3}, {7, 1}}) {
    EXPECT_FALSE(HandleDpiNotification(store_, state_, cache_, count, index)) << count << " levels, level " << index;
  }
  EXPECT_EQ(Key(ConfigKey::kDpiCount), "4") << "impossible reports store nothing";
  EXPECT_EQ(Key(ConfigKey::kDpiIndex), "2");
  EXPECT_TRUE(HandleDpiNotification(store_, state_, cache_, 4, 1));
  EXPECT_EQ(Key(ConfigKey::kDpiCount), "4");
  EXPECT_EQ(Key(ConfigKey::kDpiIndex), "1");
  EXPECT_TRUE(Queued().empty()) << "nothing is written back to the mouse";
}

// Capability 6 offers four rates and 7 offers seven, the last with code 64; 125 Hz has code 8, and
// 7 is no rate code, so it has no offered index either.
TEST_F(PerformanceModelTest, RatesOfferedFollowTheCapability) {
  EXPECT_EQ(OfferedRates(6).size(), 4u);
  ASSERT_EQ(OfferedRates(7).size(), 7u);
  EXPECT_EQ(OfferedRates(7).back().code, 64);
  EXPECT_EQ(RateOfHertz(125)->code, 8);
  EXPECT_EQ(RateOfCode(7), std::nullopt);
  EXPECT_EQ(OfferedRateIndex(7, 64), 6u);
  EXPECT_EQ(OfferedRateIndex(6, 64), std::nullopt) << "a rate not offered selects nothing";
  EXPECT_EQ(OfferedRateIndex(4, 7), std::nullopt);

  UseSensor(0, 4);
  EXPECT_FALSE(ChangeReportRate(target_, 16)) << "2000 Hz is not offered below capability 7";
  EXPECT_FALSE(ChangeReportRate(target_, 3));
  // An accepted code is stored under both the wired and the wireless key; the two refused codes
  // queue nothing, so two rate tasks are expected.
  EXPECT_TRUE(ChangeReportRate(target_, 8));
  EXPECT_EQ(Key(ConfigKey::kReportRate), "8");
  EXPECT_EQ(Key(ConfigKey::kReportRateWireless), "8");
  UseSensor(0, 7);
  EXPECT_TRUE(ChangeReportRate(target_, 64));
  EXPECT_EQ(Queued(), (std::vector<int>{kTaskReportRate, kTaskReportRate}));
}

TEST_F(PerformanceModelTest, SensorAndPowerChangesStoreTheirKeysAndQueueTheirTask) {
  // Text is held to 0..20: 25 and a number too large to parse give 20, while -3 and non-numeric
  // text give 0.
  EXPECT_EQ(ClampResponseTime("25"), 20);
  EXPECT_EQ(ClampResponseTime("-3"), 0);
  EXPECT_EQ(ClampResponseTime("fast"), 0);
  EXPECT_EQ(ClampResponseTime("99999999999999999999"), 20);

  EXPECT_EQ(EditResponseTime(target_, "25"), 20);
  EXPECT_EQ(Key(ConfigKey::kButtonRespondTime), "20");
  EXPECT_TRUE(Queued().empty()) << "typing sends nothing until confirmed";
  // Only the exact text "2" counts as two millimetres; "02" does not, though it reads as the same
  // number.
  for (const auto& [stored, two] : {std::pair{"2", true}, {"02", false}, {"3", false}}) {
    Set(ConfigKey::kLiftOffHeight, stored);
    EXPECT_EQ(LiftOffIsTwoMillimetres(store_, profile_), two) << stored;
  }

  // The default flag is 53; the options {true, false, true} leave 20, which is 53 - 1 - 32.
  ASSERT_EQ(Key(ConfigKey::kSensorFlag), "53");
  ChangeSensorOptions(target_, {true, false, true});
  EXPECT_EQ(Key(ConfigKey::kSensorFlag), "20") << "bits 0 and 5 of the old value are gone";
  ChangeLiftOff(target_, true);
  EXPECT_EQ(Key(ConfigKey::kLiftOffHeight), "2");
  // 40 is held to 20 before it is stored.
  ChangeResponseTime(target_, 40);
  EXPECT_EQ(Key(ConfigKey::kButtonRespondTime), "20");
  // 7 is refused and stores nothing; 120 is accepted.
  EXPECT_FALSE(ChangeSleepTime(target_, 7));
  EXPECT_TRUE(ChangeSleepTime(target_, 120));
  EXPECT_EQ(Key(ConfigKey::kSleepLight), "120");
  ChangeMoveWakeup(target_, false);
  ChangeMoveLightOff(target_, true);
  EXPECT_EQ(Key(ConfigKey::kMoveWakeup), "0");
  EXPECT_EQ(Key(ConfigKey::kMoveCloseLight), "1");
  // Sensor options and lift-off each queue a sensor task, the response time its own task, and
  // sleep, move-wakeup and move-light-off one power task each; EditResponseTime queued nothing.
  EXPECT_EQ(Queued(),
            (std::vector<int>{kTaskSensor, kTaskSensor, kTaskResponseTime, kTaskPower, kTaskPower, kTaskPower}));
}

// Flags are indexed from 0: flag 2 yields a row of mode 3 and flag 5 a row of mode 0, and a second
// call with every flag set still counts 2 rows, so it adds none to a profile that has rows.
TEST_F(PerformanceModelTest, LightRowsAreCreatedOnlyForEnabledModes) {
  std::array<bool, kLightModes> enabled{};
  enabled[2] = true;  // light_3
  enabled[5] = true;  // light_6: lighting off
  EXPECT_EQ(EnsureDefaultLightRows(store_, profile_, enabled), 2);
  std::vector<LightSetting> rows;
  ASSERT_EQ(LoadLightRows(store_, profile_, rows), 2);
  EXPECT_EQ(rows[0].mode, 3);
  EXPECT_EQ(rows[0].config_func, 17);
  EXPECT_EQ(rows[0].reserved, 282);
  EXPECT_EQ(rows[0].color_value[6], 0xFFFFFF);
  EXPECT_EQ(rows[1].mode, 0);
  EXPECT_EQ(LoadActiveLightMode(store_, profile_), 0) << "mode 1 has no row, so none is active";
  enabled.fill(true);
  EXPECT_EQ(EnsureDefaultLightRows(store_, profile_, enabled), 2) << "existing rows are kept";
}

// With every mode's row made, before holds row 2's defaults. In mode 3 the colour lands in slot 0
// though slot 4 is passed; in mode 2 it lands in slot 4. In mode 1 colour and brightness 5 are
// refused while speed 0 is accepted.
TEST_F(PerformanceModelTest, LightColoursGoToColourOneOrTheSelectedSlot) {
  std::array<bool, kLightModes> enabled;
  enabled.fill(true);
  EnsureDefaultLightRows(store_, profile_, enabled);
  LightSetting before;
  LoadLightRow(store_, profile_, 2, before);

  ASSERT_TRUE(ChangeLightMode(target_, 3));
  EXPECT_TRUE(ApplyLightColour(target_, 0x123456, 4));
  LightSetting steady;
  LoadLightRow(store_, profile_, 3, steady);
  EXPECT_EQ(steady.color_value[0], 0x123456);
  EXPECT_EQ(steady.color_value[4], before.color_value[4]);

  ASSERT_TRUE(ChangeLightMode(target_, 2));
  EXPECT_TRUE(ApplyLightColour(target_, 0x123456, 4));
  LightSetting breathing;
  LoadLightRow(store_, profile_, 2, breathing);
  EXPECT_EQ(breathing.color_value[4], 0x123456);
  EXPECT_EQ(breathing.color_value[0], before.color_value[0]) << "the slots are the colours";
  EXPECT_EQ(LoadActiveLightMode(store_, profile_), 2);

  ASSERT_TRUE(ChangeLightMode(target_, 1));
  EXPECT_FALSE(ApplyLightColour(target_, 0x123456)) << "mode 1 has no free colour";
  EXPECT_FALSE(SetLightBrightness(target_, 5));
  EXPECT_TRUE(SetLightSpeed(target_, 0));
  // Throws away the tasks queued so far, so the last check sees only what the refused mode 9
  // queued.
  Queued();
  // Mode 9 is refused, and the state and the store both keep mode 1.
  EXPECT_FALSE(ChangeLightMode(target_, 9));
  EXPECT_EQ(state_.current_light_mode, 1);
  EXPECT_EQ(LoadActiveLightMode(store_, profile_), 1);
  EXPECT_TRUE(Queued().empty());
}

// Each case pairs a desktop name, the installed programs and the wanted command; colon-separated
// names containing GNOME get GNOME's panel, and an empty command means none was found.
TEST(PointerSettings, TheDesktopsOwnPanelIsChosenElseAnyInstalledOne) {
  using Command = std::vector<std::string>;
  const Command gnome{"gnome-control-center", "mouse"};
  const Command kde{"systemsettings", "kcm_mouse"};
  const std::vector<std::string> every{"gnome-control-center", "systemsettings",        "xfce4-mouse-settings",
                                       "cinnamon-settings",    "mate-mouse-properties", "lxqt-config-input"};
  struct Case {
    const char* desktop;
    std::vector<std::string> installed;
    Command want;
  };
  const Case cases[] = {
      {"ubuntu:GNOME", every, gnome},
      {"Budgie:GNOME", every, gnome},
      {"KDE", every, kde},
      {"XFCE", every, {"xfce4-mouse-settings"}},
      {"X-Cinnamon", every, {"cinnamon-settings", "mouse"}},
      {"MATE", every, {"mate-mouse-properties"}},
      {"LXQt", every, {"lxqt-config-input"}},
      // The desktop's own panel is missing, or the desktop has none: any installed one.
      {"XFCE", {"systemsettings"}, kde},
      {"KDE", {"gnome-control-center"}, gnome},
      {"i3", {"mate-mouse-properties"}, {"mate-mouse-properties"}},
      {"GNOME", {}, {}},
      {"", {}, {}},
  };
  for (const Case& c : cases) {
    // Answers whether a program name is in this case's installed list.
    const auto installed = [&](const std::string& p) {
      return std::find(c.installed.begin(), c.installed.end(), p) != c.installed.end();
    };
    EXPECT_EQ(SystemMouseSettingsCommand(c.desktop, installed), c.want) << c.desktop;
  }
}

}  // namespace
}  // namespace korvane::test
