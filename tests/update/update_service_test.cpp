/*
 * Tests UpdateService running update tasks on the worker against a virtual mouse and a loopback
 * update server, plus UpdateSchedule and DescribeOutcome on their own. RecordedUpdates collects,
 * under a mutex, the check results and upgrade outcomes that tasks report from the worker thread,
 * and hands copies to the test thread. The fixture's Connect plugs a preset, registers the service
 * and runs the startup scan. Run pushes a task and waits for one more "done" line for it, and
 * Upgrade points the service at a local image file and runs the firmware task. The schedule reads
 * the fixture's now, so tests advance time by changing it.
 */
#include "update/update_service.hpp"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <mutex>
#include <numeric>
#include <optional>
#include <vector>

#include "support/http_server.hpp"
#include "support/worker_fixture.hpp"
#include "update/software_update.hpp"
#include "update/unfinished_flash.hpp"

namespace korvane {
namespace {

// What the update tasks reported, for the test thread.
class RecordedUpdates final : public UpdateEvents {
 public:
  void SoftwareChecked(const CheckResult& result) override { Keep(software_checks_, result); }
  void FirmwareChecked(const CheckResult& result) override { Keep(firmware_checks_, result); }
  // Progress, downloads and steps are not inspected by these tests, so they are dropped.
  void DownloadProgress(int) override {}
  void SoftwareDownloaded(const UpdateOutcome&, const std::filesystem::path&) override {}
  void UpgradeStepped(int, int) override {}
  void UpgradeEnded(const UpdateOutcome& outcome) override { Keep(ended_, outcome); }

  std::vector<CheckResult> SoftwareChecks() const { return Copy(software_checks_); }
  std::vector<CheckResult> FirmwareChecks() const { return Copy(firmware_checks_); }
  std::vector<UpdateOutcome> Ended() const { return Copy(ended_); }

 private:
  template <typename T>
  void Keep(std::vector<T>& list, const T& value) {
    const std::lock_guard lock(mutex_);
    list.push_back(value);
  }
  template <typename T>
  std::vector<T> Copy(const std::vector<T>& list) const {
    const std::lock_guard lock(mutex_);
    // Returns a copy taken under the lock, so the test can read it while the worker appends.
    return list;
  }

  mutable std::mutex mutex_;
  std::vector<CheckResult> software_checks_;
  std::vector<CheckResult> firmware_checks_;
  std::vector<UpdateOutcome> ended_;
};

std::filesystem::path WriteImage(const std::filesystem::path& file, std::size_t size) {
  std::vector<char> bytes(size);
  // Fills the buffer with 1, 2, 3, and so on, so an image of a given size always has the same
  // bytes.
  std::iota(bytes.begin(), bytes.end(), '\1');
  std::ofstream(file, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  return file;
}

// The update tasks on the worker, against the virtual mouse and a loopback
// update server; the automatic checks' clock is the test's.
class UpdateServiceTest : public test::WorkerFixture {
 protected:
  // Plugs the preset (its mouse's battery at `battery` percent) and scans.
  void Connect(sim::Preset preset, std::uint8_t battery = 90) {
    // The callback sets the battery value; of the devices plugged, the last one is kept as the
    // mouse.
    mouse = Plug(preset, [battery](sim::VirtualDevice& device) { device.state.battery_a = battery; }).back();
    // The service is registered and the scan queued before the worker starts, and Connect leaves
    // the worker running.
    service.Register(worker);
    queue.Push(kTaskStartupScan);
    worker.Start();
    ASSERT_TRUE(WaitForTask(kTaskStartupScan));
  }

  // Runs one task to its end.
  void Run(TaskCode code) {
    // Counts earlier finishes of this task, so a line left by a previous run does not end the
    // wait: with two earlier "done" lines it waits for a third.
    const int before =
        events.Count("done " + std::to_string(code) + " 1") + events.Count("done " + std::to_string(code) + " 0");
    queue.Push(code);
    ASSERT_TRUE(WaitFor([&] {
      return events.Count("done " + std::to_string(code) + " 1") + events.Count("done " + std::to_string(code) + " 0") >
             before;
    }));
  }

  UpdateOutcome Upgrade(const std::filesystem::path& image) {
    service.PrepareDownload();
    service.UseLocalImage(image);
    Run(kTaskUpgradeFirmware);
    // The last outcome recorded is this upgrade's, since Run waited for the task to finish.
    return updates.Ended().back();
  }

  int VersionRequests() const {
    int count = 0;
    // Counts only requests for the version file, so other traffic to the server is ignored.
    for (const auto& request : server.Requests()) count += request.path == "/center/version";
    return count;
  }

  test::LoopbackHttpServer server;
  RecordedUpdates updates;
  std::int64_t now = 1'700'000'000;
  // Declared after now and before service, so the schedule's clock and the service's pointer both
  // refer to members already built.
  UpdateSchedule schedule{settings, [this] { return now; }};
  // The source reports version 1.0.1, so a served 1.0.2 is newer; packages go under dir/data/temp.
  UpdateService service{SoftwareSource{"1.0.1", server.BaseUrl() + "/center/"}, dir / "data" / "temp", updates,
                        &schedule};
  sim::VirtualBus::DeviceId mouse = 0;
};

// Refused before anything is sent: a wireless mouse below 25 % and an
// image whose size is not one of the model's (Korvane Arc 8K: 16384 to
// 262144 bytes).
TEST_F(UpdateServiceTest, BatteryAndImageSizeAreCheckedBeforeAnythingIsSent) {
  struct Case {
    const char* what;
    sim::Preset preset;
    std::uint8_t battery;
    std::size_t image;
    UpdateProblem problem;
  };
  for (const Case& c : {
           // A battery value of 0 means no value and is not refused; 25 % is the lowest charge
           // accepted on a receiver.
           Case{"3 % on a receiver", sim::Preset::kReceiver, 3, 20000, UpdateProblem::kBatteryLow},
           Case{"24 % on a receiver", sim::Preset::kReceiver, 24, 20000, UpdateProblem::kBatteryLow},
           Case{"25 % on a receiver", sim::Preset::kReceiver, 25, 20000, UpdateProblem::kNone},
           Case{"no battery value", sim::Preset::kReceiver, 0, 20000, UpdateProblem::kNone},
           Case{"1 byte", sim::Preset::kWired, 90, 1, UpdateProblem::kImageSize},
           Case{"16383 bytes", sim::Preset::kWired, 90, 16383, UpdateProblem::kImageSize},
           Case{"16384 bytes", sim::Preset::kWired, 90, 16384, UpdateProblem::kNone},
           Case{"262145 bytes", sim::Preset::kWired, 90, 262145, UpdateProblem::kImageSize},
       }) {
    SCOPED_TRACE(c.what);
    // Each case stops the worker, unplugs every device and reconnects, so it starts from a fresh
    // scan.
    worker.Stop();
    for (const auto id : bus.Devices()) bus.Unplug(id);
    Connect(c.preset, c.battery);
    const UpdateOutcome outcome = Upgrade(WriteImage(dir / "image.bin", c.image));
    EXPECT_EQ(outcome.problem, c.problem);
    // The loader starts only when nothing was refused, which shows that the checks come before any
    // write.
    EXPECT_EQ(bus.State(mouse).update.started, c.problem == UpdateProblem::kNone);
    if (c.problem == UpdateProblem::kBatteryLow) {
      EXPECT_EQ(outcome.battery, c.battery);
    }
    if (c.problem == UpdateProblem::kImageSize) {
      EXPECT_EQ(outcome.image_bytes, c.image);
      EXPECT_EQ(outcome.limits, (FirmwareImageLimits{16384, 262144}));
    }
    // A refused upgrade leaves no unfinished-flash record.
    EXPECT_FALSE(ReadUnfinishedFlash(settings));
  }
}

// A flash that stops halfway is remembered in the settings until a flash
// of the same image went through; running it again finishes it.
TEST_F(UpdateServiceTest, AnUnfinishedFlashIsRememberedUntilItIsRunAgain) {
  Connect(sim::Preset::kWired);
  const std::filesystem::path image = WriteImage(dir / "image.bin", 20000);
  // A 20000-byte image takes 1250 packets of 16 bytes, so losing the mouse at packet 30 stops the
  // flash far short of the end.
  bus.UnplugAtImagePacket(mouse, 30);
  EXPECT_EQ(Upgrade(image).problem, UpdateProblem::kWriteFailed);
  EXPECT_FALSE(bus.State(mouse).update.finished);
  const std::optional<UnfinishedFlash> flash = ReadUnfinishedFlash(settings);
  ASSERT_TRUE(flash);
  EXPECT_EQ(flash->device_type, state.current_type.load());
  EXPECT_EQ(flash->image, image.string());
  char ids[32];
  // Builds "VID_xxxx&PID_xxxx" in upper-case hex from the remembered ids and expects it inside the
  // update interface's path, so the record names this mouse.
  std::snprintf(ids, sizeof ids, "VID_%04X&PID_%04X", flash->vendor_id, flash->product_id);
  EXPECT_NE(bus.InterfacePath(mouse, sim::VirtualBus::kUpdateInterface).find(ids), std::string::npos) << ids;

  // The mouse is plugged back and rescanned before RunAgain, so the update target exists again.
  bus.Plug(mouse);
  Run(kTaskArrivalScan);
  service.PrepareDownload();
  // RunAgain takes the remembered record rather than a path, and a successful run clears that
  // record from the settings.
  service.RunAgain(*flash);
  Run(kTaskUpgradeFirmware);
  EXPECT_EQ(updates.Ended().back().problem, UpdateProblem::kNone);
  EXPECT_TRUE(bus.State(mouse).update.finished);
  EXPECT_FALSE(ReadUnfinishedFlash(settings));
}

TEST_F(UpdateServiceTest, AnUpgradeCancelledBeforeItsTaskRunsSendsNothing) {
  Connect(sim::Preset::kWired);
  service.PrepareDownload();
  service.UseLocalImage(WriteImage(dir / "image.bin", 20000));
  // Cancelling before the task runs returns true; the task then reports kCancelled, and the loader
  // never starts.
  EXPECT_TRUE(service.Cancel());
  Run(kTaskUpgradeFirmware);
  EXPECT_EQ(updates.Ended().back().problem, UpdateProblem::kCancelled);
  EXPECT_FALSE(bus.State(mouse).update.started);
}

// Automatic checks run once a day while the switch is on; a check the user
// asks for always runs and says why it failed.
TEST_F(UpdateServiceTest, AutomaticChecksRunOnceADayAndOnlyWhileSwitchedOn) {
  server.Serve("/center/version", "1.0.2");
  Connect(sim::Preset::kWired);
  // Two automatic checks at the same clock value make only one request, because one is allowed per
  // day.
  Run(kTaskCheckSoftware);
  Run(kTaskCheckSoftware);
  EXPECT_EQ(VersionRequests(), 1);
  ASSERT_EQ(updates.SoftwareChecks().size(), 1u);
  EXPECT_TRUE(updates.SoftwareChecks()[0].newer);
  EXPECT_FALSE(updates.SoftwareChecks()[0].asked);

  // Exactly one day later, the automatic check runs again.
  now += 24 * 3600;
  Run(kTaskCheckSoftware);
  EXPECT_EQ(VersionRequests(), 2);

  now += 24 * 3600;
  // With the switch off, a further day later still makes no automatic request.
  schedule.SetEnabled(false);
  Run(kTaskCheckSoftware);
  EXPECT_EQ(VersionRequests(), 2);

  server.Serve("/center/version", "gone", 404);
  // Asking overrides both the switch and the daily limit; the 404 is reported as the check's
  // problem, and nothing is offered.
  service.AskSoftwareCheck();
  Run(kTaskCheckSoftware);
  EXPECT_EQ(VersionRequests(), 3);
  const CheckResult asked = updates.SoftwareChecks().back();
  EXPECT_TRUE(asked.asked);
  EXPECT_TRUE(asked.offered.empty());
  EXPECT_EQ(asked.problem, "the server answered 404");
  EXPECT_TRUE(service.OfferedSoftware().empty());
}

TEST(UpdateSchedule, OneAutomaticCheckOfEachKindADay) {
  test::TempDir dir;
  AppSettings settings(dir.path());
  std::int64_t now = 1'000'000;
  UpdateSchedule schedule(settings, [&] { return now; });
  EXPECT_TRUE(schedule.Enabled());
  // Each key is limited on its own: a second software check is refused, while a firmware key still
  // runs.
  EXPECT_TRUE(schedule.TakeAutomaticCheck("software"));
  EXPECT_FALSE(schedule.TakeAutomaticCheck("software"));
  EXPECT_TRUE(schedule.TakeAutomaticCheck("firmware_101"));
  // One second short of a day is refused; exactly 24 * 3600 s later is allowed.
  now += 24 * 3600 - 1;
  EXPECT_FALSE(schedule.TakeAutomaticCheck("software"));
  now += 1;
  EXPECT_TRUE(schedule.TakeAutomaticCheck("software"));
  // A clock set back does not hold the checks off for good.
  now -= 10 * 24 * 3600;
  EXPECT_TRUE(schedule.TakeAutomaticCheck("software"));
  // The switch is kept in the settings both programs read.
  schedule.SetEnabled(false);
  EXPECT_FALSE(UpdateSchedule(settings).Enabled());
  // Once the switch is off, even a key never checked before is refused.
  EXPECT_FALSE(schedule.TakeAutomaticCheck("firmware_102"));
}

// A refusal's message names what it refused: the least charge and the one
// the mouse has, the image's size and the sizes the model takes.
TEST(UpdateOutcome, TheMessageNamesTheValues) {
  // Each id is wrapped in angle brackets, so the expected messages show which text went where.
  const TextLookup text = [](int id) { return "<" + std::to_string(id) + ">"; };
  UpdateOutcome battery;
  battery.problem = UpdateProblem::kBatteryLow;
  battery.battery = 3;
  UpdateOutcome image;
  image.problem = UpdateProblem::kImageSize;
  image.image_bytes = 1;
  image.limits = {16384, 262144};
  UpdateOutcome download;
  download.problem = UpdateProblem::kDownload;
  download.detail = "the server answered 404";
  UpdateOutcome cancelled;
  cancelled.problem = UpdateProblem::kCancelled;
  struct Case {
    UpdateOutcome outcome;
    std::string message;
  };
  // The battery message puts the 25 % minimum before the mouse's 3 %; an empty outcome and a
  // cancelled one both give no message.
  for (const Case& c : {Case{battery, "<780>: 25 %. <762>: 3 %."}, Case{image, "<781>: 1 (<782>: 16384 – 262144)"},
                        Case{download, "<754>: the server answered 404"}, Case{{}, ""}, Case{cancelled, ""}}) {
    EXPECT_EQ(DescribeOutcome(c.outcome, text), c.message);
  }
}

}  // namespace
}  // namespace korvane
