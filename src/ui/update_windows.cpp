/*
 * Provides two progress window handlers, one for the software download and one for the firmware
 * upgrade. Each registers itself as its window's handler when constructed and unregisters when
 * destroyed, so the object must outlive every event the window can deliver. The owner calls Open,
 * feeds progress, and finally calls Close. The open_ flag gates progress updates, and for the
 * download window it also gates close requests. A click on Cancel disables the button and calls
 * the owner's cancel callback, while the window stays on screen until the owner closes it.
 */
#include "ui/update_windows.hpp"

#include <string>
#include <utility>

#include "common/text_ids.hpp"
#include "ui/control_ids.hpp"
#include "ui/event_codes.hpp"
#include "ui/placement.hpp"
#include "ui/window_messages.hpp"

namespace korvane::ui {

namespace {

// Placement comes before ShowWindow, so the window appears at its centred rect instead of being
// moved once it is already visible.
void OpenCentred(Toolkit& toolkit, WindowId window, int width, int height) {
  PlaceOnOwner(toolkit, window, width, height);
  toolkit.ShowWindow(window, WindowState::kNormal);
}

}  // namespace

// Builds the line without clamping the number, so ("Downloading", 42) gives "Downloading: 42%" and
// a percent of 130 would show as 130% while the bar clamps it to 100.
std::string ProgressLine(std::string_view label, int percent) {
  return std::string(label) + ": " + std::to_string(percent) + "%";
}

// The bar's range is set once to 0..100 here so that later percentages map straight onto it. The
// window starts hidden until Open.
DownloadProgressWindow::DownloadProgressWindow(Toolkit& toolkit, TextLookup text, std::function<void()> cancel)
    : toolkit_(toolkit), text_(std::move(text)), cancel_(std::move(cancel)) {
  constexpr WindowId kWindow = WindowId::kDownloadProgress;
  toolkit_.SetHandler(kWindow, this);
  toolkit_.SetRange({kWindow, ctl::download_window::kBar}, 0, 100);
  toolkit_.ShowWindow(kWindow, WindowState::kHidden);
}

DownloadProgressWindow::~DownloadProgressWindow() { toolkit_.SetHandler(WindowId::kDownloadProgress, nullptr); }

// Every Open re-enables Cancel, which a click in an earlier run may have disabled.
void DownloadProgressWindow::Open() {
  constexpr WindowId kWindow = WindowId::kDownloadProgress;
  toolkit_.SetWindowTitle(kWindow, text_(text_id::kSoftwareUpdateTitle));
  toolkit_.SetText({kWindow, ctl::download_window::kCancel}, text_(text_id::kCancel));
  toolkit_.SetEnabled({kWindow, ctl::download_window::kCancel}, true);
  // This must come before SetDownloadProgress(0), because that setter ignores calls while closed.
  // The call resets the text and bar left over from an earlier download.
  open_ = true;
  SetDownloadProgress(0);
  OpenCentred(toolkit_, kWindow, kWidth, kHeight);
}

void DownloadProgressWindow::SetDownloadProgress(int percent) {
  if (!open_) return;
  constexpr WindowId kWindow = WindowId::kDownloadProgress;
  toolkit_.SetText({kWindow, ctl::download_window::kText}, ProgressLine(text_(text_id::kDownloadingUpdate), percent));
  toolkit_.SetValue({kWindow, ctl::download_window::kBar}, percent);
}

// Once open_ is cleared, late progress updates and close requests do nothing.
void DownloadProgressWindow::Close() {
  open_ = false;
  toolkit_.ShowWindow(WindowId::kDownloadProgress, WindowState::kHidden);
}

bool DownloadProgressWindow::OnControlEvent(int control, int event, std::int64_t) {
  if (control != ctl::download_window::kCancel || event != event::kClick) return false;
  // The download ends at its next block; the owner closes the window then.
  toolkit_.SetEnabled({WindowId::kDownloadProgress, ctl::download_window::kCancel}, false);
  cancel_();
  return true;
}

std::int64_t DownloadProgressWindow::OnWindowMessage(int message, std::int64_t, std::int64_t) {
  // A close request while open counts as Cancel. The window itself stays visible until the owner
  // calls Close.
  if (message == msg::kClose && open_) cancel_();
  return 0;
}

UpgradeProgressWindow::UpgradeProgressWindow(Toolkit& toolkit, TextLookup text, std::function<void()> cancel)
    : toolkit_(toolkit), text_(std::move(text)), cancel_(std::move(cancel)) {
  constexpr WindowId kWindow = WindowId::kUpgradeProgress;
  toolkit_.SetHandler(kWindow, this);
  toolkit_.SetRange({kWindow, ctl::upgrade_window::kBar}, 0, 100);
  toolkit_.ShowWindow(kWindow, WindowState::kHidden);
}

UpgradeProgressWindow::~UpgradeProgressWindow() { toolkit_.SetHandler(WindowId::kUpgradeProgress, nullptr); }

// Unlike the download window, this sets the text and bar directly, so the first line is the plain
// upgrading text without a percentage.
void UpgradeProgressWindow::Open() {
  constexpr WindowId kWindow = WindowId::kUpgradeProgress;
  toolkit_.SetWindowTitle(kWindow, text_(text_id::kFirmwareTitle));
  toolkit_.SetText({kWindow, ctl::upgrade_window::kText}, text_(text_id::kUpgrading));
  toolkit_.SetValue({kWindow, ctl::upgrade_window::kBar}, 0);
  toolkit_.SetText({kWindow, ctl::upgrade_window::kCancel}, text_(text_id::kCancel));
  toolkit_.SetEnabled({kWindow, ctl::upgrade_window::kCancel}, true);
  open_ = true;
  OpenCentred(toolkit_, kWindow, kWidth, kHeight);
}

// This call is not gated on open_; it only disables the button.
void UpgradeProgressWindow::WritingBegan() {
  toolkit_.SetEnabled({WindowId::kUpgradeProgress, ctl::upgrade_window::kCancel}, false);
}

void UpgradeProgressWindow::SetUpgradeProgress(std::string_view label, int percent) {
  if (!open_) return;
  constexpr WindowId kWindow = WindowId::kUpgradeProgress;
  toolkit_.SetText({kWindow, ctl::upgrade_window::kText}, ProgressLine(label, percent));
  toolkit_.SetValue({kWindow, ctl::upgrade_window::kBar}, percent);
}

// Replaces the step text but leaves the bar where the last step put it.
void UpgradeProgressWindow::ShowFailure(std::string_view text) {
  if (open_) toolkit_.SetText({WindowId::kUpgradeProgress, ctl::upgrade_window::kText}, text);
}

void UpgradeProgressWindow::Close() {
  open_ = false;
  toolkit_.ShowWindow(WindowId::kUpgradeProgress, WindowState::kHidden);
}

// Cancel stops the download; the owner closes the window once the upgrade
// ended. The upgrade cannot be stopped halfway, so a request to close the
// window is ignored.
bool UpgradeProgressWindow::OnControlEvent(int control, int event, std::int64_t) {
  if (control != ctl::upgrade_window::kCancel || event != event::kClick) return false;
  toolkit_.SetEnabled({WindowId::kUpgradeProgress, ctl::upgrade_window::kCancel}, false);
  cancel_();
  return true;
}

// Every message, a close request included, is answered with 0 and ignored.
std::int64_t UpgradeProgressWindow::OnWindowMessage(int, std::int64_t, std::int64_t) { return 0; }

}  // namespace korvane::ui
