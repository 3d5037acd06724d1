/*
 * Drives software and firmware update checks, the software download and the firmware upgrade from
 * the update and settings pages. The service runs its tasks through the worker's queue and reports
 * through UpdateEvents. PostedUpdateEvents carries each report to the UI thread, where UpdatePage
 * updates the offer lines, asks questions and opens or closes the download and upgrade windows.
 * Questions are queued so only one shows at a time. An exit asked for while the firmware image is
 * being written is held until the upgrade ends, and any timers still running are stopped when the
 * page goes.
 */
#include "app/update_page.hpp"

#include <utility>

#include "common/text_ids.hpp"
#include "ui/control_ids.hpp"
#include "ui/message_box.hpp"
#include "ui/window_messages.hpp"
#include "update/unfinished_flash.hpp"
#include "update/versions.hpp"
#include "worker/device_worker.hpp"
#include "worker/task_queue.hpp"

namespace korvane {

namespace {

// How long the upgrade window shows its last step before it closes.
constexpr auto kUpgradeWindowLinger = std::chrono::milliseconds(600);
// How often the message that the program waits for an upgrade tells the
// time left anew.
constexpr auto kExitWaitRefresh = std::chrono::seconds(1);

// The update tasks' reports as the UI thread receives them. Posts still
// queued when this object goes away are dropped.
class PostedUpdateEvents final : public UpdateEvents {
 public:
  // Each report is captured by value in its posted closure, so the caller's arguments may be gone
  // before the UI thread runs it.
  PostedUpdateEvents(ui::Toolkit& toolkit, UpdateEvents& target) : poster_(toolkit, target) {}
  PostedUpdateEvents(const PostedUpdateEvents&) = delete;
  PostedUpdateEvents& operator=(const PostedUpdateEvents&) = delete;

  void SoftwareChecked(const CheckResult& result) override {
    poster_.Post([result](UpdateEvents& t) { t.SoftwareChecked(result); });
  }
  void FirmwareChecked(const CheckResult& result) override {
    poster_.Post([result](UpdateEvents& t) { t.FirmwareChecked(result); });
  }
  void DownloadProgress(int percent) override {
    poster_.Post([percent](UpdateEvents& t) { t.DownloadProgress(percent); });
  }
  void SoftwareDownloaded(const UpdateOutcome& outcome, const std::filesystem::path& installer) override {
    poster_.Post([outcome, installer](UpdateEvents& t) { t.SoftwareDownloaded(outcome, installer); });
  }
  void UpgradeStepped(int text_id, int percent) override {
    poster_.Post([text_id, percent](UpdateEvents& t) { t.UpgradeStepped(text_id, percent); });
  }
  void UpgradeEnded(const UpdateOutcome& outcome) override {
    poster_.Post([outcome](UpdateEvents& t) { t.UpgradeEnded(outcome); });
  }

 private:
  UiPoster<UpdateEvents> poster_;
};

}  // namespace

// service_ reports to posted_, which forwards each report to this page on the UI thread; both
// windows' cancel buttons go to the service.
UpdatePage::UpdatePage(PageContext context, UpdatePageOptions options)
    : ctx_(std::move(context)),
      options_(std::move(options)),
      schedule_(options_.settings, options_.clock),
      posted_(std::make_unique<PostedUpdateEvents>(ctx_.toolkit, *this)),
      service_(options_.software, options_.temp_folder, *posted_, &schedule_),
      download_window_(ctx_.toolkit, ctx_.text, [this] { service_.Cancel(); }),
      upgrade_window_(ctx_.toolkit, ctx_.text,
                      [this] {
                        // Too late once the image goes out: the upgrade then runs to its end.
                        if (!service_.Cancel()) upgrade_window_.WritingBegan();
                      }),
      self_(ctx_.toolkit, *this) {
  using namespace ui::ctl;
  const auto click = [](std::function<void()> action) {
    return [action = std::move(action)](int, std::int64_t) {
      action();
      return true;
    };
  };
  // The update page's and the settings page's check buttons run the same check.
  ctx_.main.RouteTo(kCheckSoftware, click([this] { CheckSoftware(); }));
  ctx_.main.RouteTo(kSettingsCheckSoftware, click([this] { CheckSoftware(); }));
  ctx_.main.RouteTo(kCheckFirmware, click([this] { CheckFirmware(); }));
  ctx_.main.RouteTo(kInstallSoftware, click([this] { Ask(Question::kSoftware); }));
  ctx_.main.RouteTo(kUpgradeFirmware, click([this] { Ask(Question::kFirmware); }));
  // The box's param is its tick state: nonzero turns scheduled checks on.
  ctx_.main.RouteTo(kAutomaticUpdateChecks, [this](int, std::int64_t ticked) {
    schedule_.SetEnabled(ticked != 0);
    return true;
  });
  // The offer lines are built from language texts, so they are rebuilt after a language change.
  ctx_.hooks.OnLanguageChanged([this] { ShowOffers(); });
  ShowOffers();
}

UpdatePage::~UpdatePage() {
  for (const auto& timer : {linger_timer_, exit_wait_timer_}) {
    if (timer) ctx_.toolkit.StopTimer(*timer);
  }
}

void UpdatePage::Register(DeviceWorker& worker) { service_.Register(worker); }

void UpdatePage::Start() {
  ctx_.toolkit.SetChecked(ui::ctl::kAutomaticUpdateChecks, schedule_.Enabled());
  // The task decides by the schedule whether the check runs.
  ctx_.queue.Push(kTaskCheckSoftware);
  // The question about an unfinished flash is posted, so it is asked after Start returns rather
  // than inside it.
  if (ReadUnfinishedFlash(options_.settings)) {
    self_.Post([](UpdatePage& page) { page.OfferUnfinishedFlash(); });
  }
}

void UpdatePage::CheckSoftware() {
  service_.AskSoftwareCheck();
  ctx_.queue.Push(kTaskCheckSoftware);
}

void UpdatePage::CheckFirmware() {
  // A model without a firmware address has nothing to check: the user is told there is no update
  // and no task is queued.
  if (ctx_.model.Get().firmware_url.empty()) {
    ctx_.main.Message(text_id::kFirmwareTitle, text_id::kNoUpdate, ui::kMessageOk);
    return;
  }
  service_.AskFirmwareCheck();
  ctx_.queue.Push(kTaskCheckFirmware);
}

// An unasked check that offers nothing keeps the last offer, while an asked check always replaces
// it. Unasked and newer gives a notification; asked and newer gives the install question; asked,
// offered and not newer gives the no-update message. An asked check that failed shows its problem
// only on the offer line.
void UpdatePage::SoftwareChecked(const CheckResult& result) {
  if (!result.offered.empty() || result.asked) software_ = Offer{result.offered, result.newer, result.problem};
  ShowOffers();
  if (!result.asked) {
    if (result.newer) Notify(text_id::kSoftwareTitle, result.offered, VersionForm::kSoftware);
  } else if (result.newer) {
    Ask(Question::kSoftware);
  } else if (!result.offered.empty()) {
    ctx_.main.Message(text_id::kSoftwareTitle, text_id::kNoUpdate, ui::kMessageOk);
  }
}

// As for software, but an asked check that finds no newer firmware shows nothing beyond the offer
// line.
void UpdatePage::FirmwareChecked(const CheckResult& result) {
  if (!result.offered.empty() || result.asked) firmware_ = Offer{result.offered, result.newer, result.problem};
  ShowOffers();
  if (!result.asked) {
    if (result.newer) Notify(text_id::kFirmwareTitle, result.offered, VersionForm::kFirmware);
  } else if (result.newer) {
    Ask(Question::kFirmware);
  }
}

void UpdatePage::Notify(int title, const std::string& version, VersionForm form) {
  // Each title and version pair notifies at most once per run, keyed as title id, colon, version:
  // a second unasked check offering the same version stays silent. Without a notify callback
  // nothing is shown.
  if (!options_.notify || !notified_.insert(std::to_string(title) + ":" + version).second) return;
  options_.notify({ctx_.text(text_id::kUpdateAvailable), ctx_.text(title) + ": " + ShownVersion(version, form)});
}

// A call made while another question is being asked only queues its question. The outermost call
// asks every queued question in order, so two questions never show at once.
void UpdatePage::Ask(Question question) {
  questions_.push_back(question);
  if (asking_) return;
  asking_ = true;
  while (!questions_.empty()) {
    const Question next = questions_.front();
    questions_.pop_front();
    next == Question::kSoftware ? AskSoftwareUpdate() : AskFirmwareUpgrade();
  }
  asking_ = false;
}

void UpdatePage::ShowOffers() {
  using namespace ui::ctl;
  const TextLookup& text = ctx_.text;
  // "<new version>: v1.0.2" for a newer offer, "<latest version>" for one
  // that is not, "<could not reach the server>: <why>" for a failed check.
  const auto line = [&](const std::optional<Offer>& offer, VersionForm form) {
    if (!offer) return std::string();
    if (offer->version.empty()) return text(text_id::kCheckFailed) + ": " + offer->problem;
    if (!offer->newer) return text(text_id::kNoUpdate);
    return text(text_id::kNewVersion) + ": " + ShownVersion(offer->version, form);
  };
  const std::string software = line(software_, VersionForm::kSoftware);
  ctx_.toolkit.SetText(kSoftwareOffer, software);
  ctx_.toolkit.SetText(kSettingsSoftwareOffer, software);
  ctx_.toolkit.SetText(kFirmwareOffer, line(firmware_, VersionForm::kFirmware));
  // The install and upgrade buttons are enabled only for a newer offer; before any check, both
  // lines are empty and both buttons are disabled.
  ctx_.toolkit.SetEnabled(kInstallSoftware, software_ && software_->newer);
  ctx_.toolkit.SetEnabled(kUpgradeFirmware, firmware_ && firmware_->newer);
}

// The questions' default answer is Cancel: an update replaces the program or
// rewrites the mouse, which a stray Enter must not start.
void UpdatePage::AskSoftwareUpdate() {
  // Nothing is asked without a newer offer or while the download window is already open.
  if (!software_ || !software_->newer || download_window_.IsOpen()) return;
  const TextLookup& text = ctx_.text;
  const std::string question = text(text_id::kNewVersion) + ": " +
                               ShownVersion(software_->version, VersionForm::kSoftware) + ", " +
                               text(text_id::kUpdateNowQuestion);
  if (ui::ShowMessageBox(ctx_.toolkit, text, text(text_id::kSoftwareUpdateTitle), question, ui::kMessageOkCancel,
                         ui::DefaultAnswer::kCancel) != ui::kResultConfirm) {
    return;
  }
  // The download is prepared before its task is queued, and the window then shows its progress.
  service_.PrepareDownload();
  ctx_.queue.Push(kTaskDownloadSoftware);
  download_window_.Open();
}

void UpdatePage::AskFirmwareUpgrade() {
  if (!firmware_ || !firmware_->newer || upgrade_window_.IsOpen()) return;
  const TextLookup& text = ctx_.text;
  const std::string question = text(text_id::kNewVersion) + ": " +
                               ShownVersion(firmware_->version, VersionForm::kFirmware) + ", " +
                               text(text_id::kUpdateNowQuestion);
  if (ui::ShowMessageBox(ctx_.toolkit, text, text(text_id::kFirmwareTitle), question, ui::kMessageOkCancel,
                         ui::DefaultAnswer::kCancel) != ui::kResultConfirm) {
    return;
  }
  Upgrade();
}

void UpdatePage::OfferUnfinishedFlash() {
  const std::optional<UnfinishedFlash> flash = ReadUnfinishedFlash(options_.settings);
  if (!flash || upgrade_window_.IsOpen()) return;
  const TextLookup& text = ctx_.text;
  // The unfinished flash is named by its image file when it has one, else by its firmware version.
  const std::string what = flash->image.empty() ? ShownVersion(flash->version, VersionForm::kFirmware) : flash->image;
  const std::string question = text(text_id::kUnfinishedUpgrade) + "\n" + text(text_id::kFirmwareTitle) + ": " + what;
  if (ui::ShowMessageBox(ctx_.toolkit, text, text(text_id::kFirmwareTitle), question, ui::kMessageOkCancel,
                         ui::DefaultAnswer::kCancel) != ui::kResultConfirm) {
    return;
  }
  // The service is given the recorded flash to run again, and the upgrade then starts as usual.
  service_.RunAgain(*flash);
  Upgrade();
}

void UpdatePage::Upgrade() {
  service_.PrepareDownload();
  ctx_.queue.Push(kTaskUpgradeFirmware);
  // A linger timer left from the last upgrade would close the window opened below, so it is
  // stopped first.
  if (linger_timer_) {
    ctx_.toolkit.StopTimer(*linger_timer_);
    linger_timer_.reset();
  }
  upgrade_window_.Open();
}

void UpdatePage::DownloadProgress(int percent) { download_window_.SetDownloadProgress(percent); }

void UpdatePage::SoftwareDownloaded(const UpdateOutcome& outcome, const std::filesystem::path& installer) {
  download_window_.Close();
  UpdateOutcome ended = outcome;
  // A good download still fails as kInstallerStart when there is no open_installer callback or it
  // returns false.
  if (ended.problem == UpdateProblem::kNone && !(options_.open_installer && options_.open_installer(installer))) {
    ended.problem = UpdateProblem::kInstallerStart;
  }
  if (ended.problem != UpdateProblem::kNone) {
    TellProblem(ended);
    return;
  }
  // The installer replaces the program, which therefore ends.
  options_.exit_program();
}

void UpdatePage::UpgradeStepped(int text_id, int percent) {
  upgrade_window_.SetUpgradeProgress(ctx_.text(text_id), percent);
  if (text_id == text_id::kUpgradeWriting) upgrade_window_.WritingBegan();
}

void UpdatePage::UpgradeEnded(const UpdateOutcome& outcome) {
  if (exit_held_) {
    // The exit asked for while the image went out goes ahead now; a flash
    // that did not finish is offered again at the next start.
    if (exit_wait_timer_) ctx_.toolkit.StopTimer(*exit_wait_timer_);
    exit_wait_timer_.reset();
    // The exit wait message may still be open; confirming it lets ShowExitWait's box return.
    if (ui::MessageBoxShowing()) {
      ctx_.toolkit.PostMessage(ui::WindowId::kMessageBox, ui::msg::kClose, ui::kResultConfirm, 0);
    }
    upgrade_window_.Close();
    options_.exit_program();
    return;
  }
  if (outcome.problem == UpdateProblem::kNone) {
    // The installed version changed; the next check offers nothing older.
    firmware_.reset();
    ShowOffers();
    // After a success the window keeps its last step on screen for kUpgradeWindowLinger, then a
    // one-shot timer closes it.
    linger_timer_ = ctx_.toolkit.StartTimer(kUpgradeWindowLinger, false, [this] {
      linger_timer_.reset();
      upgrade_window_.Close();
    });
    return;
  }
  // A cancelled upgrade closes quietly; any other problem shows the failed step and explains it
  // before the window closes.
  if (outcome.problem != UpdateProblem::kCancelled) {
    upgrade_window_.ShowFailure(ctx_.text(text_id::kUpgradeFailedStep));
    TellProblem(outcome);
  }
  upgrade_window_.Close();
}

void UpdatePage::TellProblem(const UpdateOutcome& outcome) {
  const std::string message = DescribeOutcome(outcome, ctx_.text);
  // An outcome DescribeOutcome gives no text for shows no box.
  if (!message.empty()) {
    ui::ShowMessageBox(ctx_.toolkit, ctx_.text, ctx_.text(text_id::kUpdateFailedTitle), message, ui::kMessageOk);
  }
}

// Returns true when the exit must wait. That happens when the cancel fails because the image is
// already going out; exit_held_ then makes UpgradeEnded end the program.
bool UpdatePage::HoldExit() {
  // Nothing written yet: a running download stops and the exit goes ahead.
  if (service_.Cancel()) return false;
  exit_held_ = true;
  ShowExitWait();
  return true;
}

void UpdatePage::ShowExitWait() {
  // Asked again while the message is open (a second exit request): it is
  // already on screen.
  if (ui::MessageBoxShowing()) return;
  // While the box is open, this repeating timer rewrites its message every second. Once
  // ShowMessageBox returns (after OK, or after the close UpgradeEnded posts), the timer is
  // stopped.
  exit_wait_timer_ = ctx_.toolkit.StartTimer(kExitWaitRefresh, true, [this] {
    ctx_.toolkit.SetText({ui::WindowId::kMessageBox, ui::ctl::message_box::kMessage}, ExitWaitText());
  });
  ui::ShowMessageBox(ctx_.toolkit, ctx_.text, ctx_.text(text_id::kUpgradeRunningTitle), ExitWaitText(), ui::kMessageOk);
  if (exit_wait_timer_) ctx_.toolkit.StopTimer(*exit_wait_timer_);
  exit_wait_timer_.reset();
}

std::string UpdatePage::ExitWaitText() const {
  // The flash's estimate in whole seconds, shown for example as "...: 12 s".
  return ctx_.text(text_id::kUpgradeRunning) + "\n\n" + ctx_.text(text_id::kUpgradeTimeLeft) + ": " +
         std::to_string(service_.Flash().TimeLeft().count()) + " s";
}

// Any download is cancelled first, then this blocks until an image being written is out, so the
// program does not end in the middle of a write.
void UpdatePage::FinishForShutdown() {
  service_.Cancel();
  service_.Flash().WaitUntilWritten();
}

}  // namespace korvane
