#pragma once

#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>

#include "app/battery_notices.hpp"
#include "app/page_context.hpp"
#include "app/ui_poster.hpp"
#include "platform/app_settings.hpp"
#include "ui/update_windows.hpp"
#include "update/update_schedule.hpp"
#include "update/update_service.hpp"
#include "update/versions.hpp"

namespace korvane {

class DeviceWorker;

// What the update page needs besides the page context.
struct UpdatePageOptions {
  SoftwareSource software;
  std::filesystem::path temp_folder;
  // The application settings: the automatic checks' switch and times, and
  // an unfinished firmware flash.
  AppSettings& settings;
  // Hands the downloaded installer to the desktop; false when it could not
  // (also when empty).
  std::function<bool(const std::filesystem::path&)> open_installer;
  // Ends the program through its normal shutdown (exit code 0).
  std::function<void()> exit_program;
  // Tells the desktop of an offer an automatic check found; empty for none.
  NoticeSender notify;
  // Seconds since the epoch (the automatic checks' day).
  UpdateSchedule::Clock clock = SystemSeconds;
};

// The updates of the program and of the mouse's firmware as the desktop
// shows them: the check and update buttons of the device and update
// information page (and the settings page's check and its switch for the
// automatic checks), the offer lines, the questions, the download and
// upgrade windows and the failure messages. The network and device work
// runs in the worker's update tasks; their reports arrive here on the UI
// thread.
//
// An offer found by an automatic check is a line on the device and update
// information page and one desktop notification; a question is asked only
// when the user asked for the check or presses the update button, with
// Cancel as the default answer. A check the user asked for that fails says
// why on its line and removes the offer shown before.
//
// While a firmware image is being written, the program does not end: an
// exit request is held (HoldExit) with a message saying so and how long the
// upgrade has left, and the program ends once it is over.
class UpdatePage final : public UpdateEvents {
 public:
  UpdatePage(PageContext context, UpdatePageOptions options);
  ~UpdatePage() override;
  UpdatePage(const UpdatePage&) = delete;
  UpdatePage& operator=(const UpdatePage&) = delete;

  // Registers the update tasks with the worker; before the worker starts.
  void Register(DeviceWorker& worker);
  // At start-up, before the worker starts: the settings page's switch, the
  // automatic software check, and the question about a firmware flash that
  // did not finish (asked once the window runs).
  void Start();

  // An exit was asked for. A running download is stopped and false returned:
  // the exit may go ahead. While an image is being written, true: the exit
  // waits, the user is told, and the program ends when the upgrade is over.
  bool HoldExit();
  // The program ends, whatever ended it: a download is stopped, an image
  // being written is waited for. Blocks the calling thread.
  void FinishForShutdown();

  // UpdateEvents, on the UI thread.
  void SoftwareChecked(const CheckResult& result) override;
  void FirmwareChecked(const CheckResult& result) override;
  void DownloadProgress(int percent) override;
  void SoftwareDownloaded(const UpdateOutcome& outcome, const std::filesystem::path& installer) override;
  void UpgradeStepped(int text_id, int percent) override;
  void UpgradeEnded(const UpdateOutcome& outcome) override;

 private:
  // What a check found: an offered version, or why none could be read.
  struct Offer {
    std::string version;
    bool newer = false;
    std::string problem;
  };

  void CheckSoftware();
  void CheckFirmware();
  enum class Question { kSoftware, kFirmware };
  // Asks the questions one after the other: a check's answer can arrive
  // while the other question is open.
  void Ask(Question question);
  void AskSoftwareUpdate();
  void AskFirmwareUpgrade();
  void OfferUnfinishedFlash();
  void Upgrade();
  void ShowOffers();
  void Notify(int title, const std::string& version, VersionForm form);
  void TellProblem(const UpdateOutcome& outcome);
  void ShowExitWait();
  std::string ExitWaitText() const;

  PageContext ctx_;
  UpdatePageOptions options_;
  UpdateSchedule schedule_;
  // The worker's reports, posted to the UI thread.
  std::unique_ptr<UpdateEvents> posted_;
  UpdateService service_;
  ui::DownloadProgressWindow download_window_;
  ui::UpgradeProgressWindow upgrade_window_;
  std::optional<Offer> software_;
  std::optional<Offer> firmware_;
  std::set<std::string> notified_;  // offers told to the desktop
  std::optional<ui::TimerId> linger_timer_;
  std::optional<ui::TimerId> exit_wait_timer_;
  bool exit_held_ = false;
  std::deque<Question> questions_;  // waiting to be asked
  bool asking_ = false;
  // Work of this page for later on the UI thread; dropped once it is gone.
  UiPoster<UpdatePage> self_;
};

}  // namespace korvane
