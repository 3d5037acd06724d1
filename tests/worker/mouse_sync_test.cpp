// The worker's passes over the mouse image: what goes on the wire after a
// change, a failure and a link, and when a change the mouse did not take is
// sent again.
#include <gtest/gtest.h>

#include "store/config_table.hpp"
#include "support/mouse_image_check.hpp"
#include "support/worker_fixture.hpp"

namespace korvane::test {
namespace {

using namespace std::chrono_literals;

TEST(RetryScheduleTest, DoublesFromTheFirstWaitUpToTheLongest) {
  const RetrySchedule schedule;
  std::vector<long long> waits;
  for (int passes = 1; passes <= 8; ++passes) waits.push_back(schedule.DelayAfter(passes).count());
  EXPECT_EQ(waits, (std::vector<long long>{1000, 2000, 4000, 8000, 16000, 30000, 30000, 30000}));
}

class MouseSyncTest : public WorkerFixture {
 protected:
  void Connect(sim::Preset preset) {
    worker.SetRetrySchedule({.first = 20ms, .longest = 100ms});
    mouse = Plug(preset).front();
    queue.Push(kTaskStartupScan);
    worker.Start();
    ASSERT_TRUE(WaitForTask(kTaskStartupScan));
    ASSERT_EQ(NotHeld(), std::nullopt) << "a connection leaves the mouse holding the image";
  }

  // Runs the task once more; the commands it sent.
  std::vector<std::uint8_t> Run(TaskCode code) {
    const std::size_t from = bus.State(mouse).log.size();
    const std::string done = "done " + std::to_string(code);
    const int finished = events.Count(done + " 1") + events.Count(done + " 0");
    queue.Push(code);
    EXPECT_TRUE(WaitFor([&] { return events.Count(done + " 1") + events.Count(done + " 0") > finished; }));
    return CommandsFrom(from);
  }
  std::vector<std::uint8_t> CommandsFrom(std::size_t from) {
    const auto log = bus.State(mouse).log;
    std::vector<std::uint8_t> sent;
    for (std::size_t i = from; i < log.size(); ++i) sent.push_back(log[i].command);
    return sent;
  }

  std::optional<std::string> NotHeld() {
    return FirstPayloadNotHeld(bus.State(mouse), worker.ImageOf(state.current_profile));
  }
  void StoreRate(const char* rate) { SetConfigValue(store, state.current_profile, ConfigKey::kReportRate, rate); }

  sim::VirtualBus::DeviceId mouse = 0;
};

TEST_F(MouseSyncTest, AChangeWithNothingElsePendingSendsOneReport) {
  Connect(sim::Preset::kWired);
  StoreRate("8");
  EXPECT_EQ(Run(kTaskReportRate), (std::vector<std::uint8_t>{report::kReportRate}));
  EXPECT_EQ(Run(kTaskWriteProfile), std::vector<std::uint8_t>{}) << "the mouse holds the whole profile";
  EXPECT_TRUE(worker.Unacknowledged().empty());
}

// A write the mouse never answers, while it stays connected, is sent again
// by the worker on its own until the mouse takes it.
TEST_F(MouseSyncTest, AnUnansweredWriteIsSentAgainWhileTheMouseStaysConnected) {
  Connect(sim::Preset::kWired);
  StoreRate("8");
  bus.DropCommands(mouse, 2);
  const int in_sync = events.Count("sync 1");
  EXPECT_EQ(Run(kTaskReportRate), (std::vector<std::uint8_t>{report::kReportRate}));
  EXPECT_EQ(worker.Unacknowledged(), (std::vector<PayloadKey>{{.command = report::kReportRate}}));
  EXPECT_TRUE(events.Has("status 960"));
  // The pass that gets it through ends by saying so, after it cleared the
  // pending change and the status line.
  ASSERT_TRUE(WaitFor([&] { return events.Count("sync 1") > in_sync; }));
  EXPECT_EQ(bus.State(mouse).settings.report_rate, 8);
  EXPECT_TRUE(worker.Unacknowledged().empty());
  EXPECT_EQ(settings.ReadAppSetting(PendingChangeKey(state.current_type)), 0);
  EXPECT_EQ(state.StatusText(), 51);
}

// After a link nothing is known of what the mouse holds: the whole image
// goes once, and the mouse then holds it.
TEST_F(MouseSyncTest, ALinkSendsTheWholeImageOnce) {
  Connect(sim::Preset::kReceiver);
  bus.Unlink(mouse);
  ASSERT_TRUE(WaitFor([&] { return !state.mouse_linked; }));
  const std::size_t from = bus.State(mouse).log.size();
  const int passes = events.Count("sync 1");
  bus.Link(mouse);
  ASSERT_TRUE(WaitFor([&] { return events.Count("sync 1") > passes; }));
  EXPECT_EQ(NotHeld(), std::nullopt);
  const auto sent = CommandsFrom(from);
  EXPECT_EQ(std::count(sent.begin(), sent.end(), report::kButtons), 1);
  EXPECT_EQ(std::count(sent.begin(), sent.end(), report::kReportRate), 1);
}

// The mouse's own DPI button changes what it holds and the database alike:
// nothing is written back, and the next change sends only itself.
TEST_F(MouseSyncTest, TheMousesDpiButtonIsNoChangeToSend) {
  Connect(sim::Preset::kWired);
  ASSERT_TRUE(bus.PressDpiButton(mouse, 4, 2));
  ASSERT_TRUE(WaitFor([&] { return events.Has("dpi 4 2"); }));
  StoreRate("8");
  EXPECT_EQ(Run(kTaskReportRate), (std::vector<std::uint8_t>{report::kReportRate}));
}

}  // namespace
}  // namespace korvane::test
