#pragma once

#include <atomic>
#include <filesystem>
#include <mutex>
#include <optional>
#include <string>

#include "update/firmware_upgrade.hpp"
#include "update/flash_monitor.hpp"
#include "update/http_downloader.hpp"
#include "update/unfinished_flash.hpp"
#include "update/update_problem.hpp"
#include "update/update_schedule.hpp"
#include "worker/device_worker.hpp"

namespace korvane {

// What a version check found.
struct CheckResult {
  std::string installed;  // the installed version (a firmware check: the mouse's)
  std::string offered;    // empty when no version could be read
  bool newer = false;     // offered is strictly newer than installed
  bool asked = false;     // the user asked for this check
  std::string problem;    // why no version could be read, in a few words
};

// What the update tasks report. Called on the worker thread; an
// implementation must not block (the desktop posts each call to its UI
// thread).
class UpdateEvents {
 public:
  virtual ~UpdateEvents() = default;

  // A check ran: an automatic one only when it read a version, one the
  // user asked for always.
  virtual void SoftwareChecked(const CheckResult& result) = 0;
  virtual void FirmwareChecked(const CheckResult& result) = 0;
  // Progress of a running download, 0 to 100.
  virtual void DownloadProgress(int percent) = 0;
  // The software download ended: the installer to open, or why there is none.
  virtual void SoftwareDownloaded(const UpdateOutcome& outcome, const std::filesystem::path& installer) = 0;
  // A step of the firmware upgrade (language text, percentage). The first
  // step (592, 10) says that the image has begun to go out: from then on
  // the upgrade cannot be cancelled and runs to its end.
  virtual void UpgradeStepped(int text_id, int percent) = 0;
  // The firmware upgrade ended; kNone when every report went out.
  virtual void UpgradeEnded(const UpdateOutcome& outcome) = 0;
};

// Where the program's own updates come from.
struct SoftwareSource {
  std::string installed_version;  // the running program's version
  std::string address;            // the update server's base address
};

// The update tasks of the device worker: software check (23), firmware
// check (24, also the last step of a connection refresh), software download
// (26) and firmware upgrade (27). It keeps the versions last offered, which
// the user interface reads to phrase its questions, and watches the flash.
//
// A check the user asked for (AskSoftwareCheck, AskFirmwareCheck before its
// task is queued) always runs; any other runs only when the schedule lets
// it, and never without one.
//
// A firmware upgrade refuses, before anything is downloaded or sent, a
// wireless mouse whose battery is below kMinUpgradeBattery, and an image
// whose size lies outside the model's limits. From the moment its image
// starts to go out until it went through, the flash is recorded in the
// application settings (UnfinishedFlash).
class UpdateService final {
 public:
  // schedule: when automatic checks may run; nullptr for none.
  UpdateService(SoftwareSource software, std::filesystem::path temp_folder, UpdateEvents& events,
                UpdateSchedule* schedule, TransferDeadlines deadlines = {});
  UpdateService(const UpdateService&) = delete;
  UpdateService& operator=(const UpdateService&) = delete;

  void Register(DeviceWorker& worker);

  // The next check of this kind is the user's.
  void AskSoftwareCheck() { software_asked_ = true; }
  void AskFirmwareCheck() { firmware_asked_ = true; }

  // A download or a firmware upgrade is about to be queued: an earlier
  // cancellation no longer counts. The next upgrade flashes this image file
  // instead of the offered package (korvanectl's --file), or runs an
  // unfinished flash again.
  void PrepareDownload();
  void UseLocalImage(std::filesystem::path image);
  void RunAgain(const UnfinishedFlash& flash);

  // Stops a download, running or about to run, and an upgrade that has not
  // begun to write; any thread. False when the upgrade's image is already
  // going out.
  bool Cancel();

  const FlashMonitor& Flash() const { return flash_; }
  std::string OfferedSoftware() const;
  std::string OfferedFirmware() const;

 private:
  // What the next upgrade flashes, besides the offered firmware.
  struct UpgradeOrder {
    std::optional<std::filesystem::path> image;
    std::optional<UnfinishedFlash> again;
  };

  bool CheckSoftware();
  bool CheckFirmware(DeviceWorker& worker);
  bool DownloadSoftware();
  bool UpgradeFirmware(DeviceWorker& worker);
  UpdateOutcome Upgrade(DeviceWorker& worker, const UpgradeOrder& order);
  // The image the order asks for, or the offered one's.
  FetchedImage ImageFor(const WorkerContext& context, const UpgradeOrder& order);
  // Tells a download's progress; a cancellation that came before the
  // transfer began stops it here.
  void Progress(int percent);

  const SoftwareSource software_;
  const std::filesystem::path temp_folder_;
  UpdateEvents& events_;
  UpdateSchedule* schedule_;
  HttpDownloader downloader_;
  FlashMonitor flash_;
  std::atomic<bool> software_asked_ = false;
  std::atomic<bool> firmware_asked_ = false;
  mutable std::mutex mutex_;  // guards the fields below
  std::string offered_software_;
  std::string offered_firmware_;
  UpgradeOrder order_;
};

}  // namespace korvane
