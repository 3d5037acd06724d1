/*
 * Keeps the settings page's autostart, start-minimised and close-button controls in step with the
 * autostart entry and the "autorun_minimize" and "exit_mode" application settings, and carries out
 * the close button and the program's exit. Load reads what is stored into the controls, and each
 * Set method writes one change back as the user makes it. OnCloseButton and Exit both go through
 * HidesToTray and the exit_held callback before hiding the window or quitting.
 */
#include "app/desktop_choices.hpp"

#include "common/text_ids.hpp"
#include "ui/control_ids.hpp"
#include "ui/message_box.hpp"

namespace korvane {

namespace {
constexpr char kExitMode[] = "exit_mode";
constexpr char kAutorunMinimise[] = "autorun_minimize";
}  // namespace

DesktopChoices::DesktopChoices(ui::Toolkit& toolkit, TextLookup text, AppSettings& settings, AutostartEntry autostart,
                               std::function<bool()> exit_held)
    : toolkit_(toolkit),
      text_(std::move(text)),
      settings_(settings),
      autostart_(std::move(autostart)),
      exit_held_(std::move(exit_held)) {}

void DesktopChoices::Load() {
  using namespace ui::ctl;
  const bool autostart = autostart_.Exists();
  toolkit_.SetChecked(kAutostart, autostart);
  toolkit_.SetEnabled(kStartMinimised, autostart);
  // The start-minimised box can be ticked only while an autostart entry exists and the stored
  // value is 1; with no entry it stays cleared and disabled.
  toolkit_.SetChecked(kStartMinimised, autostart && settings_.ReadAppSetting(kAutorunMinimise) == 1);
  // Hiding to the tray is offered only where the desktop has a tray.
  const bool tray = toolkit_.HasTrayIcon();
  toolkit_.SetVisible(kExitHidesToTray, tray);
  // Without a tray the ends-program choice is ticked, even when "exit_mode" holds 1.
  toolkit_.SetChecked(HidesToTray() ? kExitHidesToTray : kExitEndsProgram, true);
}

bool DesktopChoices::HidesToTray() const { return toolkit_.HasTrayIcon() && settings_.ReadAppSetting(kExitMode) == 1; }

void DesktopChoices::SetAutostart(bool ticked) {
  using namespace ui::ctl;
  if (ticked) {
    const AutostartEntry::WriteResult written = autostart_.Write();
    // The start-minimised box becomes usable only after a successful write; on failure the
    // autostart box is cleared again and the message names the reason, an unsafe path or a write
    // that failed.
    toolkit_.SetEnabled(kStartMinimised, written == AutostartEntry::WriteResult::kWritten);
    if (written == AutostartEntry::WriteResult::kWritten) return;
    toolkit_.SetChecked(kAutostart, false);
    ui::ShowMessageBox(toolkit_, text_, text_(text_id::kNotSavedTitle),
                       text_(written == AutostartEntry::WriteResult::kUnsafePath ? text_id::kAutostartUnsafePath
                                                                                 : text_id::kAutostartNotWritten),
                       ui::kMessageOk);
    return;
  }
  // Turning autostart off also stores 0 for start-minimised, so turning autostart on again later
  // starts with that box unticked.
  toolkit_.SetEnabled(kStartMinimised, false);
  toolkit_.SetChecked(kStartMinimised, false);
  settings_.WriteAppSetting(kAutorunMinimise, "0");
  autostart_.Remove();
}

void DesktopChoices::SetStartMinimised(bool ticked) { settings_.WriteAppSetting(kAutorunMinimise, ticked ? "1" : "0"); }

void DesktopChoices::SetExitMode(bool hide_to_tray) { settings_.WriteAppSetting(kExitMode, hide_to_tray ? "1" : "0"); }

void DesktopChoices::OnCloseButton() {
  if (HidesToTray()) {
    toolkit_.ShowWindow(ui::WindowId::kMain, ui::WindowState::kHidden);
  } else {
    Exit();
  }
}

void DesktopChoices::Exit() {
  // When the exit is held, the tray icon stays and the program keeps running.
  if (exit_held_ && exit_held_()) return;
  toolkit_.RemoveTrayIcon();
  toolkit_.Quit(0);
}

}  // namespace korvane
