// firmware upgrade: the mouse's firmware from its model's server or from an
// image file, over the worker task the update page uses. Once the image
// goes out nothing cuts it off: SIGINT, SIGTERM and SIGHUP are answered with
// the time the upgrade has left, and the command ends when it is over.
#include <CLI/CLI.hpp>
#include <chrono>
#include <condition_variable>
#include <iostream>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "catalog/current_model.hpp"
#include "cli_help.hpp"
#include "cli_options.hpp"
#include "cli_session.hpp"
#include "commands.hpp"
#include "platform/termination_signals.hpp"
#include "update/firmware_upgrade.hpp"
#include "update/software_update.hpp"
#include "update/unfinished_flash.hpp"
#include "update/update_service.hpp"
#include "update/versions.hpp"
#include "update_support.hpp"

namespace korvane::cli {

namespace {

// How often the wait for the upgrade looks for a signal.
constexpr auto kSignalCheck = std::chrono::milliseconds(100);

// Takes the update tasks' reports for the firmware upgrade: the last check,
// the progress, and how the upgrade ended.
class UpgradeReporter final : public UpdateEvents {
 public:
  void SoftwareChecked(const CheckResult&) override {}
  void FirmwareChecked(const CheckResult& result) override {
    const std::lock_guard lock(mutex_);
    checked_ = result;
  }
  void DownloadProgress(int percent) override { progress_.Show("Downloading firmware", percent); }
  void SoftwareDownloaded(const UpdateOutcome&, const std::filesystem::path&) override {}
  void UpgradeStepped(int, int percent) override { progress_.Show("Updating firmware", percent); }
  void UpgradeEnded(const UpdateOutcome& outcome) override {
    progress_.End();
    {
      const std::lock_guard lock(mutex_);
      ended_ = outcome;
    }
    ended_changed_.notify_all();
  }

  // The outcome of a check the user asked for (task 24).
  CheckResult Check(CliSession& session, UpdateService& service) {
    {
      const std::lock_guard lock(mutex_);
      checked_ = {};
    }
    service.AskFirmwareCheck();
    session.Run(kTaskCheckFirmware);
    const std::lock_guard lock(mutex_);
    return checked_;
  }

  // How the upgrade ended; nullopt when it did not end within timeout.
  std::optional<UpdateOutcome> WaitEnded(std::chrono::milliseconds timeout) {
    std::unique_lock lock(mutex_);
    ended_changed_.wait_for(lock, timeout, [this] { return ended_.has_value(); });
    return ended_;
  }

  // Ends a progress bar, so that a line printed meanwhile stands alone.
  void BreakProgress() { progress_.End(); }

 private:
  ProgressLine progress_;
  std::mutex mutex_;
  std::condition_variable ended_changed_;
  CheckResult checked_;
  std::optional<UpdateOutcome> ended_;
};

// Why no offered firmware may be flashed; nullopt when one may.
std::optional<Failure> RefuseOffer(CliSession& session, const CheckResult& offer) {
  const std::string address = session.Model().Get().firmware_url;
  if (address.empty()) return "the mouse's model names no firmware address; give an image with --file";
  if (offer.offered.empty()) {
    return Failure("no firmware is offered at " + FirmwareVersionUrl(address) + ": " + offer.problem, ExitCode::kFile);
  }
  if (offer.installed.empty()) {
    return Failure("the mouse's firmware version is unknown; give an image with --file to flash it anyway",
                   ExitCode::kMouse);
  }
  if (!offer.newer) {
    return "the mouse's firmware " + ShownVersion(offer.installed, VersionForm::kFirmware) +
           " is up to date (offered: " + ShownVersion(offer.offered, VersionForm::kFirmware) +
           "); give an image with --file to flash one anyway";
  }
  return std::nullopt;
}

// How a flash ended, and the signal that stopped it before it wrote
// anything, if one did.
struct FlashEnd {
  UpdateOutcome outcome;
  std::optional<int> signal;
};

// Runs the upgrade task and waits for it. A signal before the image goes
// out cancels the upgrade; once it goes out, a signal only prints the time
// left.
FlashEnd Flash(CliSession& session, UpdateService& service, UpgradeReporter& reporter) {
  TerminationSignals signals;
  service.PrepareDownload();
  session.Queue().Push(kTaskUpgradeFirmware);
  FlashEnd end;
  for (;;) {
    while (const std::optional<int> signal = signals.Take()) {
      if (service.Cancel()) {
        end.signal = end.signal.value_or(*signal);
        continue;
      }
      reporter.BreakProgress();
      PrintError("the firmware upgrade must finish: about " + std::to_string(service.Flash().TimeLeft().count()) +
                 " s left");
    }
    if (const std::optional<UpdateOutcome> ended = reporter.WaitEnded(kSignalCheck)) {
      end.outcome = *ended;
      return end;
    }
  }
}

ExitCode RunUpgrade(const CliOptions& options, const std::optional<std::filesystem::path>& image) {
  if (image && !ReadFirmwareImage(*image)) {
    return Fail({image->string() + ": cannot be read, is empty or holds more than " +
                     std::to_string(kMaxFirmwareImageBytes) + " bytes",
                 ExitCode::kFile});
  }
  std::optional<Failure> failure;
  auto session = CliSession::Open(options, nullptr, failure);
  if (!session) return Fail(*failure);
  // Both outlive the session's worker, whose update tasks report to them.
  // No check runs here unasked.
  auto reporter = std::make_unique<UpgradeReporter>();
  auto service =
      std::make_unique<UpdateService>(SoftwareSource{session->Catalog().version, session->Catalog().upgrade_url},
                                      TempFolder(session->Context().DataFolder()), *reporter, nullptr);
  service->Register(session->Worker());
  const std::optional<int> gave_way = session->Connect();
  const std::optional<UnfinishedFlash> unfinished =
      image ? std::nullopt : ReadUnfinishedFlash(session->Context().Settings());

  ExitCode result = ExitCode::kSuccess;
  std::optional<int> end_signal;
  if (session->Manager().GetConnectionMode() < 0) {
    result = Fail({"no mouse is reachable", ExitCode::kNoMouse});
  } else if (image && gave_way) {
    // An image is made for one model: it goes only into the model the user
    // chose, not into the one used in its place, and that choice stays.
    SetCurrentType(session->Context().Settings(), *gave_way);
    const CatalogEntry* model = FindModel(session->Catalog(), session->State().current_type);
    result = Fail({"the stored model is not connected; the image is not flashed into the " +
                       (model ? model->name : std::string("mouse")) +
                       " connected instead. If it is for that model, run korvanectl select first",
                   ExitCode::kNoMouse});
  } else if (image) {
    service->UseLocalImage(*image);
  } else if (unfinished) {
    service->RunAgain(*unfinished);
    std::cerr << "Running the unfinished firmware upgrade "
              << (unfinished->image.empty() ? "to " + ShownVersion(unfinished->version, VersionForm::kFirmware)
                                            : "with " + unfinished->image)
              << " again\n";
  } else {
    const CheckResult offer = reporter->Check(*session, *service);
    if (const std::optional<Failure> refused = RefuseOffer(*session, offer)) {
      result = Fail(*refused);
    } else {
      std::cerr << "Upgrading the firmware from " << ShownVersion(offer.installed, VersionForm::kFirmware) << " to "
                << ShownVersion(offer.offered, VersionForm::kFirmware) << '\n';
    }
  }
  if (result == ExitCode::kSuccess) {
    const FlashEnd end = Flash(*session, *service, *reporter);
    end_signal = end.signal;
    if (end.outcome.problem == UpdateProblem::kNone) {
      std::cout << "The mouse's firmware was upgraded\n";
    } else if (!end_signal) {
      result = Fail(OutcomeFailure(session->Context(), end.outcome));
    }
  }
  if (!session->Worker().Stop()) {
    // A step still runs on the worker thread and reports to both; they stay
    // until the process ends.
    static_cast<void>(reporter.release());
    static_cast<void>(service.release());
  }
  CliSession::Finish(std::move(session));
  // Stopped before anything was written: the command ends as the signal's
  // default would have ended it.
  if (end_signal) TerminationSignals::EndBy(*end_signal);
  return result;
}

}  // namespace

void AddFirmwareCommand(CLI::App& app, CliOptions& options, ExitCode& exit_code) {
  auto* firmware = app.add_subcommand("firmware", "Upgrade the mouse's firmware");
  firmware->group(kUpdatesGroup);
  SetExamples(*firmware, {{"korvanectl firmware upgrade --yes", "flash the offered firmware when it is newer"}});
  firmware->require_subcommand(1);
  auto* upgrade = firmware->add_subcommand(
      "upgrade",
      "Flash the offered firmware (when newer than the mouse's), an image file, or run an unfinished upgrade again");
  SetExamples(*upgrade, {{"korvanectl firmware upgrade --yes", "flash the offered firmware when it is newer"},
                         {"korvanectl firmware upgrade --yes --file image.bin", "flash an image file"}});
  auto yes = std::make_shared<bool>(false);
  auto image = std::make_shared<std::optional<std::filesystem::path>>();
  upgrade->add_flag("--yes", *yes, "Go ahead: the upgrade rewrites the mouse's firmware");
  upgrade->add_option("--file", *image, "Flash this firmware image instead of the offered one")->type_name("IMAGE");
  upgrade->callback([&options, &exit_code, yes, image] {
    if (!*yes) {
      exit_code = Fail(
          "firmware upgrade rewrites the mouse's firmware: keep the mouse connected until it ends, since an "
          "interrupted upgrade can leave it unusable until it is upgraded again. Add --yes to go ahead");
      return;
    }
    exit_code = RunUpgrade(options, *image);
  });
}

}  // namespace korvane::cli
