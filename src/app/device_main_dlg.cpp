/*
 * Builds the main window's controller, which wires the connection view, posted worker events,
 * device session, navigation, desktop choices and the feature pages together. It also runs
 * start-up and shutdown and offers shared operations such as message boxes, the profile name, the
 * tips and the profile pop-up. The pages are built last through PageContextFor, once the session,
 * hooks and state they get references to exist. OnInitDialog runs after construction and starts
 * the worker as its last step. The shared alive_ flag lets hot-plug work that is already posted
 * see that the object has gone.
 */
#include "app/device_main_dlg.hpp"

#include <chrono>
#include <iostream>

#include "app/buttons_page.hpp"
#include "app/lighting_page.hpp"
#include "app/macro_page.hpp"
#include "app/performance_page.hpp"
#include "app/profile_files.hpp"
#include "app/update_page.hpp"
#include "catalog/catalog_file.hpp"
#include "catalog/current_model.hpp"
#include "catalog/load_report.hpp"
#include "common/text_ids.hpp"
#include "profiles/profile_manager.hpp"
#include "store/profile_table.hpp"
#include "ui/control_ids.hpp"
#include "ui/main_texts.hpp"
#include "ui/message_box.hpp"
#include "ui/profile_dlg.hpp"
#include "ui/tray.hpp"
#include "ui/window_messages.hpp"
#include "update/software_update.hpp"

namespace korvane {

namespace {
constexpr int kFirstModelType = 101;
// The profile pop-up spans from 210 to 5 pixels above the profile button.
constexpr int kProfileAbove = 210;
constexpr int kProfileGap = 5;
}  // namespace

// Only differences between two readings mean anything; this is the default clock passed to the
// pages.
std::int64_t SteadyMilliseconds() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

DeviceMainDlg::DeviceMainDlg(ui::Toolkit& toolkit, AppContext& context, HidTransport& transport, HotplugSource* hotplug,
                             ControllerOptions options)
    : toolkit_(toolkit),
      context_(context),
      text_(context.Language().Lookup()),
      hotplug_(hotplug),
      view_(std::make_unique<ConnectionView>(
          toolkit, text_, state_, navigation_, hooks_, [this] { CloseTransientWindows(); },
          [this](int charge) { battery_notices_.OnBattery(charge); })),
      posted_(std::make_unique<PostedWorkerEvents>(toolkit, *view_)),
      session_(std::make_unique<DeviceSession>(context, transport, state_, *posted_)),
      navigation_(toolkit, text_, state_, session_->queue),
      choices_(toolkit, text_, context.Settings(),
               AutostartEntry(options.autostart_folder, context.Caption(), std::move(options.program)),
               [this] { return update_page_ && update_page_->HoldExit(); }),
      battery_notices_(toolkit, context.Settings(), text_, options.notify),
      open_mouse_settings_(std::move(options.open_mouse_settings)),
      clock_(std::move(options.clock)),
      save_tip_(toolkit, text_) {
  BuildRoutes();
  // Only a refresh that includes the profile page bit rewrites the profile button's name.
  hooks_.OnRefresh([this](unsigned pages) {
    if (pages & kProfilePage) ShowProfileName();
  });
  // Each page gets its own PageContext with references to the session's shared store, queue, model
  // and hooks.
  buttons_page_ = std::make_unique<ButtonsPage>(PageContextFor());
  performance_page_ = std::make_unique<PerformancePage>(PageContextFor());
  lighting_page_ = std::make_unique<LightingPage>(PageContextFor());
  macro_page_ = std::make_unique<MacroPage>(PageContextFor());
  profile_files_ = std::make_unique<ProfileFiles>(PageContextFor());
  update_page_ = std::make_unique<UpdatePage>(
      PageContextFor(),
      UpdatePageOptions{SoftwareSource{Catalog().version, Catalog().upgrade_url}, TempFolder(context.DataFolder()),
                        context.Settings(), std::move(options.open_installer), [this] { choices_.Exit(); },
                        std::move(options.notify), std::move(options.epoch_seconds)});
  // The update page's task codes are registered here, before OnInitDialog starts the worker.
  update_page_->Register(Worker());
  // From here on the toolkit delivers the main window's events to this object; the destructor
  // takes that back.
  toolkit_.SetHandler(ui::WindowId::kMain, this);
}

DeviceMainDlg::~DeviceMainDlg() {
  *alive_ = false;
  if (hotplug_) hotplug_->SetListener(nullptr);
  toolkit_.SetHandler(ui::WindowId::kMain, nullptr);
}

void DeviceMainDlg::OnInitDialog() {
  toolkit_.AddTrayIcon(ui::TrayTooltip(context_.Caption()));
  dpi_tip_ = std::make_unique<ui::DpiTip>(toolkit_, text_);
  // Every start makes the first model the stored current one; the startup
  // scan then selects the model that is actually plugged in.
  SetCurrentType(context_.Settings(), kFirstModelType);
  // The in-memory state follows the stored current type, so both start from the first model.
  state_.current_type = kFirstModelType;
  ListModels();
  ApplyTexts();
  choices_.Load();
  battery_notices_.Load();
  navigation_.SelectTab(0);
  TellUnreadableCatalog();
  Queue().Push(kTaskStartupScan);
  update_page_->Start();
  if (hotplug_) {
    // The lambda holds its own copy of alive_, which keeps the flag readable after this object is
    // destroyed. The event is copied into the posted work because the reference is not kept after
    // the call returns.
    hotplug_->SetListener([this, alive = alive_](const HotplugEvent& event) {
      toolkit_.Post([this, alive, event] {
        if (*alive)
          OnDeviceChange(event.arrival ? ui::device_change::kArrival : ui::device_change::kRemoval,
                         ui::device_change::kInterfaceKind, event.path);
      });
    });
  }
  // The worker starts last, after the startup scan is queued and every page has registered its
  // tasks.
  Worker().Start();
}

bool DeviceMainDlg::Shutdown() {
  // A download stops; a firmware image being written is waited for, however
  // the program came to end: cut off, it would leave the mouse without
  // working firmware.
  update_page_->FinishForShutdown();
  // Stop gives a step inside a long exchange one second and tells whether
  // the worker ended in that time.
  const bool stopped = Worker().Stop();
  // No more hot-plug posts arrive once the listener is dropped; the tips are hidden and the DPI
  // tip destroyed, so ShowDpiTip does nothing after this.
  if (hotplug_) hotplug_->SetListener(nullptr);
  toolkit_.RemoveTrayIcon();
  toolkit_.ShowWindow(ui::WindowId::kDpiTip, ui::WindowState::kHidden);
  toolkit_.ShowWindow(ui::WindowId::kSaveTip, ui::WindowState::kHidden);
  dpi_tip_.reset();
  // When this is false the worker is still running and using this object.
  return stopped;
}

PageContext DeviceMainDlg::PageContextFor() {
  return PageContext{
      *this, toolkit_, text_, Store(), Queue(), state_, Model(), Sources(), Dpi(), hooks_, open_mouse_settings_,
      clock_};
}

void DeviceMainDlg::ListModels() {
  using namespace ui::ctl;
  toolkit_.ClearItems(kDeviceList);
  // Each item carries its device_type as data, and every model is shown offline until a scan finds
  // one.
  for (const CatalogEntry& model : Catalog().models) {
    ui::ListItem item;
    item.text = model.name;
    item.data = model.device_type;
    item.image = model.image;
    toolkit_.AddItem(kDeviceList, item);
  }
  toolkit_.SetAllDevicesOffline(kDeviceList);
}

void DeviceMainDlg::ApplyTexts() {
  using namespace ui::ctl;
  ui::ApplyMainWindowTexts(toolkit_, text_);
  const std::string& version = Catalog().version;
  // With version "1.4" the subtitle reads the language's version text followed by ": v1.4", and
  // the version label reads "v1.4". An empty version blanks both.
  const std::string version_text = version.empty() ? std::string() : text_(text_id::kVersion) + ": v" + version;
  toolkit_.SetText(kSubtitle, version_text);
  toolkit_.SetText(kSoftwareVersion, version.empty() ? std::string() : "v" + version);
  toolkit_.SetText(kWebsiteLink, Catalog().website_url);
  toolkit_.SetText(kConnectionState, text_(state_.StatusText()));
  toolkit_.SelectData(kLanguageList, context_.Language().CurrentLcid());
  ShowProfileName();
  view_->DeviceListChanged();
  hooks_.LanguageChanged();
}

void DeviceMainDlg::ShowProfileName() {
  std::string name;
  // When the store is closed or the name cannot be read, the button keeps the text it already had.
  if (!Store().IsOpen() || !GetProfileName(Store(), state_.current_profile, name)) return;
  toolkit_.SetText(ui::ctl::kProfileButton, ui::DisplayedProfileName(name, text_(text_id::kProfile)));
}

void DeviceMainDlg::ShowSaveTip() {
  if (Model().Get().save_tip_shown) save_tip_.ShowSaveTip();
}

void DeviceMainDlg::ShowDpiTip(int dpi) {
  if (dpi_tip_ && Model().Get().dpi_tip_shown) dpi_tip_->ShowDpiTip(dpi);
}

// Without the device list no mouse can be recognised: that, not "no device
// connected", is what the user is told, with the file and the reason.
void DeviceMainDlg::TellUnreadableCatalog() {
  const LoadReport& report = session_->catalog_report;
  if (report.loaded) return;
  // The cause, "file: error", goes both to standard error and into the message box.
  const std::string cause = report.file.string() + ": " + report.error;
  std::cerr << "korvane: cannot read " << cause << '\n';
  ui::ShowMessageBox(toolkit_, text_, text_(text_id::kCatalogUnreadableTitle),
                     text_(text_id::kCatalogUnreadable) + "\n\n" + cause, ui::kMessageOk);
}

int DeviceMainDlg::Message(int title, int message, int kind) {
  return ui::ShowMessageBox(toolkit_, text_, text_(title), text_(message), kind);
}

bool DeviceMainDlg::MouseLinkedOrTell() {
  if (state_.mouse_linked) return true;
  Message(text_id::kNoMouseTitle, text_id::kMouseNotConnected, ui::kMessageOk);
  return false;
}

void DeviceMainDlg::RequestFactoryReset() {
  if (!MouseLinkedOrTell()) return;
  // The reset cannot be taken back, so a stray Enter does not confirm it.
  if (ui::ShowMessageBox(toolkit_, text_, text_(text_id::kFactoryResetTitle), text_(text_id::kFactoryResetQuestion),
                         ui::kMessageOkCancel, ui::DefaultAnswer::kCancel) != ui::kResultConfirm)
    return;
  state_.ClearReadBack();
  Queue().Push(kTaskFactoryReset);
  ShowSaveTip();
}

void DeviceMainDlg::OpenProfileDialog() {
  if (!MouseLinkedOrTell()) return;
  std::vector<ProfileRecord> records;
  ListProfiles(Store(), records);
  std::vector<ui::ProfileEntry> profiles;
  for (const ProfileRecord& record : records) profiles.push_back({record.profile, record.name});
  const ui::Rect button = toolkit_.ControlRect(ui::ctl::kProfileButton);
  // Worked example: a button with top 500 gives a pop-up from 290 to 495, 210 pixels tall less the
  // 5-pixel gap. A button with top 100 would give a top of -110.
  ui::Rect rect{button.left, button.top - kProfileAbove, button.width, kProfileAbove - kProfileGap};
  // Below the button when there is no room above it (a window at the top of
  // the screen), so the pop-up never opens off the screen.
  if (rect.top < toolkit_.WorkArea().top) rect.top = button.top + button.height + kProfileGap;
  // A rename is stored at once; the profile button is rewritten only when the renamed profile is
  // the current one.
  ui::ProfileDlg dialog(toolkit_, text_, [this](int profile, const std::string& name) {
    RenameProfile(Store(), profile, name);
    if (profile == state_.current_profile) ShowProfileName();
  });
  dialog.Run(profiles, state_.current_profile, rect);
}

void DeviceMainDlg::CloseTransientWindows() {
  using ui::WindowId;
  if (toolkit_.GetWindowState(WindowId::kMessageBox) != ui::WindowState::kHidden) {
    // The box is closed with the cancel result, so any question still open counts as not
    // confirmed, as in RequestFactoryReset.
    toolkit_.PostMessage(WindowId::kMessageBox, ui::msg::kClose, ui::kResultCancel, 0);
  }
  for (const WindowId window : {WindowId::kProfile, WindowId::kPalette}) {
    if (toolkit_.GetWindowState(window) != ui::WindowState::kHidden) {
      toolkit_.PostMessage(window, ui::msg::kClose, 0, 0);
    }
  }
  // The feature pages close their own pop-ups through this hook.
  hooks_.CloseTransient();
}

}  // namespace korvane
