/*
 * Turns the worker rig into a gtest fixture whose worker reports every event as a line of text to
 * a RecordingEvents that outlives the rig. The worker calls the WorkerEvents overrides from its
 * own thread, so each line is appended under a mutex, and the test thread reads a copy that Has
 * and Count search. Tests push tasks, poll with WaitFor or WaitForTask until the matching "done"
 * line appears, and then inspect the virtual bus's command log or the stored config of the current
 * profile.
 */
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "store/config_table.hpp"
#include "support/wait_deadline.hpp"
#include "support/worker_rig.hpp"

namespace korvane::test {

// Every event the worker reported, as text, in order.
class RecordingEvents final : public WorkerEvents {
 public:
  void StatusChanged(int text_id) override { Add("status " + std::to_string(text_id)); }
  void DeviceListChanged() override { Add("list"); }
  void DeviceViewChanged(bool list, bool pages) override {
    Add("view " + std::to_string(list) + std::to_string(pages));
  }
  void BatteryChanged(int a, int b) override { Add("battery " + std::to_string(a) + " " + std::to_string(b)); }
  void RefreshPages(unsigned pages) override { Add("pages " + std::to_string(pages)); }
  void CloseTransientWindows() override { Add("close"); }
  void LinkChanged(int type, bool linked) override {
    Add("link " + std::to_string(type) + " " + std::to_string(linked));
  }
  void DpiButtonPressed(int count, int index) override {
    Add("dpi " + std::to_string(count) + " " + std::to_string(index));
  }
  void TaskFinished(TaskCode code, bool ok) override { Add("done " + std::to_string(code) + " " + std::to_string(ok)); }
  void MouseSyncChanged(bool in_sync) override { Add("sync " + std::to_string(in_sync)); }

  // Returns a copy taken under the lock, so the test thread can search it while the worker keeps
  // appending.
  std::deque<std::string> Lines() const {
    std::lock_guard lock(mutex_);
    return lines_;
  }
  bool Has(const std::string& line) const {
    const auto lines = Lines();
    return std::find(lines.begin(), lines.end(), line) != lines.end();
  }
  int Count(const std::string& line) const {
    const auto lines = Lines();
    return static_cast<int>(std::count(lines.begin(), lines.end(), line));
  }

 private:
  void Add(std::string line) {
    std::lock_guard lock(mutex_);
    lines_.push_back(std::move(line));
  }
  mutable std::mutex mutex_;
  std::deque<std::string> lines_;
};

// Keeps the recorded events alive before and after the rig that reports to
// them.
struct RecordedEvents {
  RecordingEvents events;
};

// The worker rig as a test fixture, with helpers to wait and inspect.
class WorkerFixture : public ::testing::Test, protected RecordedEvents, protected WorkerRig {
 protected:
  // Bases are built in declaration order, so events already exists when WorkerRig receives a
  // reference to it.
  WorkerFixture() : WorkerRig(events) {}

  // Waits (polling, for tests only) until condition holds or the deadline
  // passes.
  template <typename Condition>
  bool WaitFor(Condition condition) {
    // The condition is checked before each sleep, so one that already holds returns true at once;
    // otherwise it is polled every 2 ms.
    const auto deadline = std::chrono::steady_clock::now() + kWaitDeadline;
    while (!condition()) {
      if (std::chrono::steady_clock::now() > deadline) return false;
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
  }

  bool WaitForTask(TaskCode code) {
    const std::string done = "done " + std::to_string(code);
    // Matches a finished task whether it succeeded (1) or failed (0): code 7 looks for "done 7 1"
    // or "done 7 0". A line left by an earlier run of the same task also matches.
    return WaitFor([&] { return events.Has(done + " 1") || events.Has(done + " 0"); });
  }

  // The command codes the device received, in order.
  std::vector<std::uint8_t> Commands(sim::VirtualBus::DeviceId id) {
    std::vector<std::uint8_t> out;
    for (const sim::LoggedCommand& c : bus.State(id).log) out.push_back(c.command);
    return out;
  }

  std::string Config(ConfigKey key) {
    std::string value;
    // Reads the value of the profile selected in state at the time of the call; the lookup's own
    // result is not checked.
    GetConfigValue(store, state.current_profile, key, value);
    return value;
  }
};

}  // namespace korvane::test
