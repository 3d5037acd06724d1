#pragma once

#include <functional>

#include "app/autostart.hpp"
#include "common/text_lookup.hpp"
#include "platform/app_settings.hpp"
#include "ui/toolkit.hpp"

namespace korvane {

// The settings page's start-up and close-button choices and the exits they
// lead to: the autostart entry, "autorun_minimize" and "exit_mode" in the
// application settings. A settings value that cannot be written is simply
// not remembered; an autostart entry that cannot be written is told in a
// message and the box is cleared again.
class DesktopChoices final {
 public:
  // exit_held: asked before the program ends; true when the exit must wait
  // (the program then ends later by itself).
  DesktopChoices(ui::Toolkit& toolkit, TextLookup text, AppSettings& settings, AutostartEntry autostart,
                 std::function<bool()> exit_held);

  // Sets the autostart, start-minimised and exit-mode controls from what is stored.
  void Load();
  void SetAutostart(bool ticked);
  void SetStartMinimised(bool ticked);
  void SetExitMode(bool hide_to_tray);

  // The close button: hides the window when "exit_mode" is 1 and the
  // desktop has a tray to bring it back from, else ends the program.
  void OnCloseButton();
  // Removes the tray icon and ends the program with exit code 0, unless the
  // exit is held.
  void Exit();

 private:
  ui::Toolkit& toolkit_;
  TextLookup text_;
  AppSettings& settings_;
  AutostartEntry autostart_;
  std::function<bool()> exit_held_;

  bool HidesToTray() const;
};

}  // namespace korvane
