/*
 * Runs the version checks, the program download and the firmware upgrade as worker tasks, and
 * hands every result to UpdateEvents. Each check stores the version it read under the mutex, and
 * the download and the upgrade later read it back. Calls from other threads leave requests behind:
 * atomic flags mark the next check as the user's. The upgrade order, taken and reset by the
 * upgrade task, names a local image or a flash to run again.
 */
#include "update/update_service.hpp"

#include <utility>

#include "common/text_ids.hpp"
#include "update/software_update.hpp"
#include "update/versions.hpp"

namespace korvane {

namespace {

// Sets only the problem and detail; the battery and size fields stay zero.
UpdateOutcome Outcome(UpdateProblem problem, std::string detail = {}) {
  UpdateOutcome outcome;
  outcome.problem = problem;
  outcome.detail = std::move(detail);
  return outcome;
}

}  // namespace

UpdateService::UpdateService(SoftwareSource software, std::filesystem::path temp_folder, UpdateEvents& events,
                             UpdateSchedule* schedule, TransferDeadlines deadlines)
    : software_(std::move(software)),
      temp_folder_(std::move(temp_folder)),
      events_(events),
      schedule_(schedule),
      downloader_(deadlines) {}

// The lambdas capture this and worker by reference, so both must outlive the registered tasks.
void UpdateService::Register(DeviceWorker& worker) {
  worker.Register(kTaskCheckSoftware, [this] { return CheckSoftware(); });
  worker.Register(kTaskCheckFirmware, [this, &worker] { return CheckFirmware(worker); });
  worker.Register(kTaskDownloadSoftware, [this] { return DownloadSoftware(); });
  worker.Register(kTaskUpgradeFirmware, [this, &worker] { return UpgradeFirmware(worker); });
}

void UpdateService::PrepareDownload() { flash_.Prepare(); }

void UpdateService::UseLocalImage(std::filesystem::path image) {
  std::error_code error;
  // Making the path absolute here keeps the stored order and the unfinished-flash record
  // independent of the working directory; when that fails the path is kept as given.
  std::filesystem::path absolute = std::filesystem::absolute(image, error);
  const std::lock_guard lock(mutex_);
  order_.image = error ? std::move(image) : std::move(absolute);
}

void UpdateService::RunAgain(const UnfinishedFlash& flash) {
  const std::lock_guard lock(mutex_);
  order_.again = flash;
}

bool UpdateService::Cancel() {
  const bool before_writing = flash_.Cancel();
  downloader_.Cancel();
  return before_writing;
}

void UpdateService::Progress(int percent) {
  if (flash_.Cancelled()) downloader_.Cancel();
  events_.DownloadProgress(percent);
}

std::string UpdateService::OfferedSoftware() const {
  const std::lock_guard lock(mutex_);
  return offered_software_;
}

std::string UpdateService::OfferedFirmware() const {
  const std::lock_guard lock(mutex_);
  return offered_firmware_;
}

bool UpdateService::CheckSoftware() {
  // exchange reads and clears the request at once, so it counts for one check only.
  const bool asked = software_asked_.exchange(false);
  // A check the schedule holds off, or any unasked check without a schedule, returns true and
  // reports nothing.
  if (!asked && !(schedule_ && schedule_->TakeAutomaticCheck("software"))) return true;
  CheckResult result{software_.installed_version, {}, false, asked, {}};
  if (software_.address.empty()) {
    result.problem = "no update address is configured";
  } else {
    const OfferedVersion offered = FetchOfferedVersion(downloader_, SoftwareVersionUrl(software_.address));
    result.offered = offered.version.value_or(std::string());
    result.problem = offered.problem;
  }
  {
    const std::lock_guard lock(mutex_);
    // Stored even when empty, so a failed check withdraws an earlier offer from a later download
    // or upgrade.
    offered_software_ = result.offered;
  }
  result.newer =
      !result.offered.empty() && IsNewerVersion(software_.installed_version, result.offered, VersionForm::kSoftware);
  if (asked || !result.offered.empty()) events_.SoftwareChecked(result);
  // The task's result says whether a version was read, not whether it is newer.
  return !result.offered.empty();
}

bool UpdateService::CheckFirmware(DeviceWorker& worker) {
  const bool asked = firmware_asked_.exchange(false);
  const WorkerContext& context = worker.Context();
  // The schedule keeps one time per device type, for example "firmware_3" for type 3.
  const std::string kind = "firmware_" + std::to_string(context.state.current_type.load());
  if (!asked && !(schedule_ && schedule_->TakeAutomaticCheck(kind))) return true;
  CheckResult result{DeviceFirmwareVersion(context.manager, context.state.ReceiverVersion()), {}, false, asked, {}};
  const std::string address = context.model.Get().firmware_url;
  if (address.empty()) {
    result.problem = "this model names no firmware server";
  } else {
    const OfferedVersion offered = FetchOfferedVersion(downloader_, FirmwareVersionUrl(address));
    result.offered = offered.version.value_or(std::string());
    result.problem = offered.problem;
  }
  {
    const std::lock_guard lock(mutex_);
    offered_firmware_ = result.offered;
  }
  // With no version read from the mouse no offer counts as newer, and an automatic check stays
  // silent.
  result.newer = !result.installed.empty() && !result.offered.empty() &&
                 IsNewerVersion(result.installed, result.offered, VersionForm::kFirmware);
  if (asked || (!result.offered.empty() && !result.installed.empty())) events_.FirmwareChecked(result);
  return !result.offered.empty();
}

bool UpdateService::DownloadSoftware() {
  const std::string version = OfferedSoftware();
  if (version.empty()) {
    // Without an offered version there is nothing to name the package by, so the download fails at
    // once.
    events_.SoftwareDownloaded(Outcome(UpdateProblem::kDownload, "no version is offered"), {});
    return false;
  }
  const SoftwareDownload download =
      DownloadSoftwareUpdate(downloader_, software_.address, version, SoftwarePackageFolder(temp_folder_),
                             [this](int percent) { Progress(percent); });
  events_.SoftwareDownloaded(
      Outcome(download.problem, download.problem == UpdateProblem::kDownload ? downloader_.LastProblem() : ""),
      download.installer);
  return download.problem == UpdateProblem::kNone;
}

bool UpdateService::UpgradeFirmware(DeviceWorker& worker) {
  UpgradeOrder order;
  {
    const std::lock_guard lock(mutex_);
    // The order is taken and reset in one step, so a local image or a rerun applies to this
    // upgrade only.
    order = std::exchange(order_, {});
  }
  const UpdateOutcome outcome = Upgrade(worker, order);
  events_.UpgradeEnded(outcome);
  return outcome.problem == UpdateProblem::kNone;
}

UpdateOutcome UpdateService::Upgrade(DeviceWorker& worker, const UpgradeOrder& order) {
  const WorkerContext& context = worker.Context();
  if (flash_.Cancelled()) return Outcome(UpdateProblem::kCancelled);
  // A wireless mouse that runs flat halfway is left without firmware; a
  // charge of 0 tells nothing.
  if (const std::optional<DeviceEntry> entry = context.manager.CurrentEntry();
      entry && entry->connection_mode == kReceiver) {
    const int battery = context.state.Info().battery_a;
    if (battery > 0 && battery < kMinUpgradeBattery) {
      UpdateOutcome outcome = Outcome(UpdateProblem::kBatteryLow);
      outcome.battery = battery;
      return outcome;
    }
  }
  // The image is fetched and checked before the record is written, so a failed download or a
  // refused size leaves no unfinished flash behind.
  const FetchedImage image = ImageFor(context, order);
  if (flash_.Cancelled()) return Outcome(UpdateProblem::kCancelled);
  if (image.outcome.problem != UpdateProblem::kNone) return image.outcome;
  const UpdateOutcome size = CheckImageSize(image.bytes.size(), context.model.Get().firmware_image);
  if (size.problem != UpdateProblem::kNone) return size;

  // A rerun goes to the interface it was recorded with, not to the one found now.
  const UpdateTarget target = order.again ? UpdateTarget{order.again->vendor_id, order.again->product_id}
                                          : CurrentUpdateTarget(context.manager);
  UnfinishedFlash record{order.again ? order.again->device_type : context.state.current_type.load(),
                         target.vendor_id,
                         target.product_id,
                         {},
                         {}};
  // A local image records only its path, a rerun keeps both fields as recorded, and otherwise the
  // offered version is recorded.
  if (order.image) {
    record.image = order.image->string();
  } else if (order.again) {
    record.version = order.again->version;
    record.image = order.again->image;
  } else {
    record.version = OfferedFirmware();
  }
  // Written before any report goes out, so a program killed during the flash leaves the record for
  // the next start.
  RecordUnfinishedFlash(context.settings, record);
  const UpgradeStep step = [this](int text_id, int percent) { events_.UpgradeStepped(text_id, percent); };
  const UpdateProblem problem = FlashFirmwareImage(context.manager, context.sleeper, target, image.bytes, step, flash_);
  // Only a flash stopped halfway leaves the mouse without a whole image.
  if (problem != UpdateProblem::kWriteFailed) ClearUnfinishedFlash(context.settings);
  if (problem == UpdateProblem::kNone) step(text_id::kUpgradeFinished, 100);
  return Outcome(problem);
}

FetchedImage UpdateService::ImageFor(const WorkerContext& context, const UpgradeOrder& order) {
  const auto read = [](const std::filesystem::path& file) {
    FetchedImage fetched;
    std::optional<std::vector<std::uint8_t>> image = ReadFirmwareImage(file);
    if (image) {
      fetched.bytes = std::move(*image);
    } else {
      fetched.outcome = Outcome(UpdateProblem::kUnpack);
    }
    return fetched;
  };
  if (order.image) return read(*order.image);
  // A rerun of an image file reads that file again; a rerun of an offered version fetches that
  // version even when the server now offers another.
  if (order.again && !order.again->image.empty()) return read(order.again->image);
  const std::string version = order.again ? order.again->version : OfferedFirmware();
  const std::string address = context.model.Get().firmware_url;
  if (version.empty() || address.empty()) return {{}, Outcome(UpdateProblem::kDownload, "no firmware is offered")};
  const UpgradeStep step = [this](int text_id, int percent) { events_.UpgradeStepped(text_id, percent); };
  // Download progress goes through Progress, so a cancellation stops the transfer, while the
  // upgrade steps go to the events.
  return FetchFirmwareImage(downloader_, {address, version, FirmwarePackageFolder(temp_folder_)}, step,
                            [this](int percent) { Progress(percent); });
}

}  // namespace korvane
