// The mouse holds what the settings database says, whatever happens on the
// way: seeded random sequences of what the pages and korvanectl do (through
// the same models and task codes), interleaved with the virtual mouse's
// faults. Once the faults are over, the mouse must hold the image of the
// active profile, with nothing left unacknowledged. A failure names the seed
// and the first payload the mouse does not hold; KORVANE_CONVERGENCE_SEED
// replays one seed and KORVANE_CONVERGENCE_RUNS runs more of them.
#include <gtest/gtest.h>

#include <cstdlib>
#include <random>

#include "buttons/button_assignments.hpp"
#include "buttons/button_functions.hpp"
#include "files/profile_files.hpp"
#include "keys/key_usage.hpp"
#include "macros/macro_store.hpp"
#include "performance/dpi_model.hpp"
#include "performance/lighting_model.hpp"
#include "performance/rate_model.hpp"
#include "performance/sensor_power_model.hpp"
#include "store/macro_table.hpp"
#include "support/mouse_image_check.hpp"
#include "support/worker_fixture.hpp"
#include "worker/hotplug.hpp"
#include "worker/profile_switch.hpp"

namespace korvane::test {
namespace {

using namespace std::chrono_literals;

// std::atoi yields 0 for text that is not a number, so such a value gives 0 rather than the
// fallback. For example, KORVANE_CONVERGENCE_SEED=abc replays seed 0.
int EnvironmentNumber(const char* name, int fallback) {
  const char* value = std::getenv(name);
  return value ? std::atoi(value) : fallback;
}

// One seed's run: a fresh session and virtual mouse, the operations, the
// faults, and the check.
class ConvergenceRun : private RecordedEvents, private WorkerRig {
 public:
  // Bases are constructed in the order they are listed, so RecordedEvents exists before WorkerRig
  // is constructed with events.
  ConvergenceRun(std::uint32_t seed, bool receiver) : WorkerRig(events), rng_(seed), receiver_(receiver) {}

  // Empty when the mouse ends up holding the image; else what is wrong.
  std::string Run(int operations) {
    // These settings keep each fault cheap: a wait gives up after 3 reads of 10 ms, about 30 ms.
    // Retries start at 5 ms and grow to no more than 40 ms, so a run of 12 operations finishes
    // quickly.
    manager.SetAnswerWindow({.reads = 3, .read_timeout_ms = 10});
    worker.SetRetrySchedule({.first = 5ms, .longest = 40ms});
    // Plugs and unplugs reach the worker as the desktop's hot-plug does.
    bus.SetListener([this](const HotplugEvent& event) { UpdateUSBDevice(event, catalog, transport, state, queue); });
    mouse_ = Plug(receiver_ ? sim::Preset::kReceiver : sim::Preset::kWired).front();
    queue.Push(kTaskStartupScan);
    worker.Start();
    // Before each operation there is a 1-in-4 chance of a fault. After it there is a 1-in-3 chance
    // of a 0 to 14 ms pause, which gives the worker thread time to act between operations.
    for (int i = 0; i < operations; ++i) {
      if (Pick(4) == 0) Fault();
      Operate();
      if (Pick(3) == 0) std::this_thread::sleep_for(std::chrono::milliseconds(Pick(15)));
    }
    ClearFaults();
    return Converged();
  }

 private:
  // Returns a value from 0 to count - 1 inclusive, so Pick(4) is one of 0, 1, 2 or 3. Every call
  // consumes the one seeded stream, so adding or removing a Pick anywhere changes what all later
  // choices of every seed are.
  int Pick(int count) { return std::uniform_int_distribution<int>(0, count - 1)(rng_); }
  SettingsTarget Target() { return {store, state, queue}; }
  ButtonTarget Buttons() { return {store, state, queue}; }

  void Operate() {
    const int profile = state.current_profile;
    // Pick(13) gives 0 to 12; only 12 reaches the default case, a press of the mouse's own DPI
    // button.
    switch (Pick(13)) {
      case 0:
        ChangeReportRate(Target(), std::array{1, 2, 4, 8}[Pick(4)]);
        break;
      case 1:
        // The typed value is 100 + 50 × Pick(100), giving 100 to 5050 in steps of 50; a pick of 3
        // gives "250".
        TypeDpiValue(Target(), Pick(kMaxDpiLevels), std::to_string(100 + 50 * Pick(100)));
        break;
      case 2:
        if (Pick(2)) {
          ChangeDpiCount(Target(), session->dpi_cache, 1 + Pick(kMaxDpiLevels));
        } else {
          SelectDpiLevel(Target(), session->dpi_cache, Pick(kMaxDpiLevels));
        }
        break;
      case 3:
        // Pick(0x1000000) covers every 24-bit colour, from 0 to 0xFFFFFF.
        SetDpiColour(Target(), Pick(kMaxDpiLevels), Pick(0x1000000));
        break;
      case 4:
        // The profile's default light rows are created before any lighting edit, in both branches.
        EnsureDefaultLightRows(store, profile, model.Get().light_modes);
        if (Pick(2)) {
          ChangeLightMode(Target(), Pick(kLightModes));
        } else {
          SetLightBrightness(Target(), Pick(5));
        }
        break;
      case 5:
        if (Pick(2)) {
          ChangeLiftOff(Target(), Pick(2));
        } else {
          ChangeSleepTime(Target(), kSleepChoices[static_cast<std::size_t>(Pick(kSleepChoices.size()))].stored);
        }
        // The + 1 makes kMaxResponseTime itself one of the values chosen.
        ChangeResponseTime(Target(), Pick(kMaxResponseTime + 1));
        break;
      case 6:
        AssignButton();
        break;
      case 7:
        EditMacro();
        break;
      case 8:
        SwitchProfile(store, state, queue, 1 + Pick(4));
        break;
      case 9: {
        // A profile exported from another profile and imported into this one.
        const std::string file = ProfileDocument(store, 1 + Pick(4), "other");
        const ProfileRules rules = CurrentProfileRules(model.Get(), state, HeldToPageRules);
        if (ImportProfileDocument(store, profile, file, "imported", rules).problem.empty()) {
          queue.Push(kTaskWriteProfile);
        }
        break;
      }
      case 10:
        queue.Push(std::array{kTaskDpiReset, kTaskLightingRestore, kTaskFactoryReset}[Pick(3)]);
        break;
      case 11:
        if (Pick(2)) {
          ResetKey(Buttons(), 1 + Pick(7));
        } else {
          ResetAllKeys(Buttons());
        }
        break;
      default:
        // Simulates a press on the mouse itself, reporting 1 to kMaxDpiLevels levels with level 0
        // selected.
        bus.PressDpiButton(mouse_, 1 + Pick(kMaxDpiLevels), 0);
        break;
    }
  }

  void AssignButton() {
    const int button = 1 + Pick(7);
    switch (Pick(5)) {
      case 0:
        AssignFunction(Buttons(), button, kFunctionMouse, 1 + Pick(8), "mouse");
        break;
      case 1:
        AssignKeyCombination(
            Buttons(), button,
            {.usage = std::array{0x04, 0x5B, 0x5C, 0xE1, 0x28}[Pick(5)], .modifiers = Pick(4), .description = "keys"});
        break;
      case 2:
        AssignRepeat(Buttons(), button, Pick(300), Pick(300), "fire");
        break;
      case 3:
        AssignFunction(Buttons(), button, kFunctionDpi, 1 + Pick(3), "dpi");
        break;
      default:
        // Creates a macro first when there is none, so the index taken below is always within
        // macros_.
        if (macros_.empty()) EditMacro();
        AssignFunction(Buttons(), button, kFunctionMacro, macros_[static_cast<std::size_t>(Pick(macros_.size()))],
                       "macro");
        break;
    }
  }

  // A new macro, or new events for one (long enough to take several frames).
  void EditMacro() {
    if (macros_.empty() || Pick(3) == 0) {
      macros_.push_back(CreateMacro(
          store, [](int) { return std::string("Macro"); }, static_cast<int>(macros_.size())));
    }
    // Edits either the macro just created or any earlier one.
    const int macro = macros_[static_cast<std::size_t>(Pick(macros_.size()))];
    EventList list;
    // 1 to 30 key strokes at times 10 apart. In one case of 4, a longest delay event is appended.
    // The button task is queued only when the list is actually stored.
    const int strokes = 1 + Pick(30);
    for (int i = 0; i < strokes; ++i) InsertKeyStroke(list, std::nullopt, 0x41 + Pick(26), "K", 10 * i);
    if (Pick(4) == 0) list.push_back(DelayEvent(kLongestDelayEvent, 1000));
    if (StoreEventList(store, macro, list) == EventListStored::kStored) queue.Push(kTaskButtons);
  }

  void Fault() {
    switch (Pick(8)) {
      case 0:
        // Busy answers to 1 to 3 commands, each lasting either 5 ms or 200 ms.
        bus.AnswerBusy(mouse_, 1 + Pick(3), std::chrono::milliseconds(Pick(2) ? 5 : 200));
        break;
      case 1:
        bus.DropCommands(mouse_, 1 + Pick(3));
        break;
      case 2:
        bus.DelayAnswers(mouse_, std::chrono::milliseconds(Pick(20)));
        break;
      case 3:
        bus.Unplug(mouse_);
        break;
      case 4:
        bus.Plug(mouse_);
        break;
      case 5:
        // With a wired mouse this case does nothing, since only a receiver's link can change.
        if (receiver_ && Pick(2)) {
          bus.Unlink(mouse_);
        } else if (receiver_) {
          bus.Link(mouse_);
        }
        break;
      case 6:
        bus.InterjectBeforeAnswers(mouse_, 1 + Pick(5));
        break;
      default:
        bus.UnplugDuringMultiPacketWrite(mouse_);
        break;
    }
  }

  // Whatever fault came last, the mouse ends up plugged in and, behind a receiver, linked before
  // convergence is judged.
  void ClearFaults() {
    bus.ClearFaults(mouse_);
    bus.Plug(mouse_);
    if (receiver_) bus.Link(mouse_);
  }

  // A receiver whose link report was lost while faults were on hears its
  // mouse link once more.
  void Relink() {
    bus.Unlink(mouse_);
    bus.Link(mouse_);
  }

  // Polls every 5 ms for up to 20 s, re-reading the image of the current profile each time.
  // Convergence needs four things at once: an empty queue, a linked mouse, every payload held and
  // nothing unacknowledged. After 2 s, a receiver's mouse that is still unlinked is relinked, once
  // only. On timeout the reasons are checked in order, so a missing link hides a payload
  // difference.
  std::string Converged() {
    const auto deadline = std::chrono::steady_clock::now() + 20s;
    const auto relink_at = std::chrono::steady_clock::now() + 2s;
    bool relinked = false;
    std::optional<std::string> not_held;
    while (std::chrono::steady_clock::now() < deadline) {
      not_held = FirstPayloadNotHeld(bus.State(mouse_), worker.ImageOf(state.current_profile));
      if (queue.Empty() && state.mouse_linked && !not_held && worker.Unacknowledged().empty()) return {};
      if (receiver_ && !relinked && !state.mouse_linked && std::chrono::steady_clock::now() > relink_at) {
        relinked = true;
        lost_link_ = true;
        Relink();
      }
      std::this_thread::sleep_for(5ms);
    }
    if (!state.mouse_linked) return "the worker never saw the mouse again";
    if (not_held) return "the mouse does not hold " + *not_held;
    return "payloads stayed unacknowledged although the mouse holds the image";
  }

  std::mt19937 rng_;
  bool receiver_;
  sim::VirtualBus::DeviceId mouse_ = 0;
  std::vector<int> macros_;

 public:
  // Public so that RunSeeds can report a needed relink; it never fails the test.
  bool lost_link_ = false;
};

void RunSeeds(bool receiver, std::uint32_t first_seed) {
  const int replay = EnvironmentNumber("KORVANE_CONVERGENCE_SEED", -1);
  // A seed of 0 or more replays just that one seed. Otherwise 100 runs are made, using seeds
  // first_seed to first_seed + 99, for example 1000 to 1099 for the wired mouse.
  // KORVANE_CONVERGENCE_RUNS=0 runs none.
  const int runs = replay >= 0 ? 1 : EnvironmentNumber("KORVANE_CONVERGENCE_RUNS", 100);
  for (int run = 0; run < runs; ++run) {
    const std::uint32_t seed = replay >= 0 ? static_cast<std::uint32_t>(replay) : first_seed + run;
    ConvergenceRun sequence(seed, receiver);
    // Each seed makes 12 operations. ASSERT_EQ stops at the first seed that fails, and its message
    // shows how to replay that seed.
    const std::string problem = sequence.Run(12);
    ASSERT_EQ(problem, "") << "seed " << seed << " (replay with KORVANE_CONVERGENCE_SEED=" << seed << ")";
    if (sequence.lost_link_) std::cerr << "seed " << seed << ": the link needed a second report\n";
  }
}

TEST(ConvergenceTest, AWiredMouseEndsHoldingTheImage) { RunSeeds(false, 1000); }

TEST(ConvergenceTest, AReceiversMouseEndsHoldingTheImage) { RunSeeds(true, 5000); }

}  // namespace
}  // namespace korvane::test
