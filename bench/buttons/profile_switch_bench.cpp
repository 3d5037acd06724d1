// A profile switch against a virtual mouse that answers each command 1 ms
// late: profiles 1 and 2 each have four buttons that play macros of their
// own (20 events, three frames each) and differ in their report rate, so a
// switch sends four macro streams, the button table and the report rate.
// The time over (frames that differ) × 1 ms shows what building the image,
// comparing it with what the mouse holds, the worker and the transport add
// beyond waiting for the mouse. A change with nothing else pending is
// measured too: it must send exactly one report.
#include <benchmark/benchmark.h>

#include <chrono>
#include <vector>

#include "buttons/button_functions.hpp"
#include "macros/macro_encoding.hpp"
#include "store/config_table.hpp"
#include "store/key_table.hpp"
#include "store/macro_table.hpp"
#include "support/finished_tasks.hpp"
#include "support/worker_rig.hpp"
#include "worker/profile_switch.hpp"

namespace korvane::bench {
namespace {

using Clock = std::chrono::steady_clock;

constexpr int kMacroButtons[] = {1, 2, 3, 4};
constexpr int kMacroEvents = 20;

struct Rig {
  Rig() {
    mouse = rig.Plug(sim::Preset::kWired).front();
    rig.queue.Push(kTaskStartupScan);
    rig.worker.Start();
    events.WaitFor(1);
    for (const int profile : {1, 2}) {
      for (const int button : kMacroButtons) AssignMacro(profile, button, 0x41 + 4 * profile + button);
      SetConfigValue(rig.store, profile, ConfigKey::kReportRate, profile == 1 ? "1" : "2");
    }
    Switch(1);
    rig.bus.DelayAnswers(mouse, std::chrono::milliseconds(1));
  }

  void AssignMacro(int profile, int button, int key) {
    const int macro = InsertMacroRow(rig.store, "Bench");
    std::vector<MacroEvent> macro_events;
    for (int i = 0; i < kMacroEvents; ++i) {
      macro_events.push_back({.macro_id = macro,
                              .type = i % 2 == 0 ? kEventKeyDown : kEventKeyUp,
                              .record_index = i,
                              .value = key,
                              .delay_time = 10});
    }
    InsertEventRows(rig.store, macro_events);
    StoreKeyAssignment(rig.store, {.profile = profile,
                                   .key_code = button,
                                   .macro_type = kFunctionMacro,
                                   .macro_value = macro,
                                   .macro_desc = "Bench"});
  }

  // Runs a task that the queue got and waits for it.
  void Wait() { events.WaitFor(++finished); }
  void Switch(int profile) {
    SwitchProfile(rig.store, rig.state, rig.queue, profile);
    Wait();
  }

  test::FinishedTasks events;
  test::WorkerRig rig{events};
  sim::VirtualBus::DeviceId mouse = 0;
  int finished = 1;
};

void BM_ProfileSwitchWithFourMacroButtons(benchmark::State& bench) {
  Rig rig;
  constexpr double kDelay = 0.001;
  double total = 0;
  std::size_t exchanges = 0;
  int profile = 1;
  for (auto _ : bench) {
    profile = 3 - profile;
    const std::size_t logged = rig.rig.bus.State(rig.mouse).log.size();
    const auto start = Clock::now();
    rig.Switch(profile);
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    exchanges += rig.rig.bus.State(rig.mouse).log.size() - logged;
    total += seconds;
    bench.SetIterationTime(seconds);
  }
  bench.counters["exchanges_per_switch"] = static_cast<double>(exchanges) / static_cast<double>(bench.iterations());
  bench.counters["ratio_to_answer_time"] = total / (static_cast<double>(exchanges) * kDelay);
  bench.counters["goal_ratio"] = 1.1;
}
BENCHMARK(BM_ProfileSwitchWithFourMacroButtons)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(30);

void BM_OneChangeSendsOneReport(benchmark::State& bench) {
  Rig rig;
  std::size_t exchanges = 0;
  int rate = 1;
  for (auto _ : bench) {
    rate = rate == 1 ? 8 : 1;
    SetConfigValue(rig.rig.store, rig.rig.state.current_profile, ConfigKey::kReportRate, std::to_string(rate));
    const std::size_t logged = rig.rig.bus.State(rig.mouse).log.size();
    rig.rig.queue.Push(kTaskReportRate);
    rig.Wait();
    exchanges += rig.rig.bus.State(rig.mouse).log.size() - logged;
  }
  bench.counters["reports_per_change"] = static_cast<double>(exchanges) / static_cast<double>(bench.iterations());
}
BENCHMARK(BM_OneChangeSendsOneReport)->Unit(benchmark::kMillisecond)->Iterations(30);

}  // namespace
}  // namespace korvane::bench
