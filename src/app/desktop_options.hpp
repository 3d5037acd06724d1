#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <string>
#include <string_view>

namespace korvane {

// One option of the desktop program's command line.
struct DesktopOption {
  const char* name;        // without dashes
  const char* value_name;  // empty for a switch
  const char* help;
  // Written with one dash ("-hide"), as the autostart entry and the
  // start-up steps use it; the others take two.
  bool single_dash = false;
};

inline constexpr char kDesktopSummary[] = "configure Korvane gaming mice on the desktop";

// The options of korvane: its --help and its manual page both list these.
inline constexpr std::array<DesktopOption, 7> kDesktopOptions{{
    {"resources", "dir",
     "Folder with config.xml, device/, language/ and skins/ (default: ../share/korvane beside the "
     "program's folder, or the program's own folder when config.xml is there)."},
    {"data-dir", "dir",
     "Per-user data folder with the settings databases (default: $XDG_DATA_HOME/Korvane Center Files)."},
    {"hid", "transport",
     "HID access: sim:SOCKET talks to a korvane-virtual-mouse (default: $KORVANE_HID, else the "
     "system's HID devices)."},
    {"hide", "", "Start with the window hidden in the tray.", true},
    {"autorun", "", "Started at login by the autostart entry.", true},
    {"version", "", "Show the program's version and exit."},
    {"help", "", "Show the options and exit."},
}};

// The option as the user writes it: "-hide", "--resources".
inline std::string DesktopOptionSpelling(const DesktopOption& option) {
  return (option.single_dash ? "-" : "--") + std::string(option.name);
}

// The text of korvane --help: the usage, the summary and every option with
// its help wrapped at 80 columns.
inline std::string DesktopHelpText() {
  constexpr std::size_t kHelpColumn = 24;
  constexpr std::size_t kWidth = 80;
  std::string text = "Usage: korvane [OPTIONS]\n" + std::string(kDesktopSummary) + "\n\nOptions:\n";
  for (const DesktopOption& option : kDesktopOptions) {
    std::string line = "  " + DesktopOptionSpelling(option);
    if (*option.value_name) line += " <" + std::string(option.value_name) + ">";
    line.resize(std::max(line.size() + 1, kHelpColumn), ' ');
    std::string_view words = option.help;
    while (!words.empty()) {
      const std::size_t room = line.size() < kWidth ? kWidth - line.size() : 0;
      std::size_t cut = words.size() <= room ? words.size() : words.rfind(' ', room);
      if (cut == std::string_view::npos || cut == 0) cut = std::min(words.find(' '), words.size());
      line += words.substr(0, cut);
      words.remove_prefix(cut);
      while (!words.empty() && words.front() == ' ') words.remove_prefix(1);
      text += line + "\n";
      line = std::string(kHelpColumn, ' ');
    }
  }
  return text;
}

}  // namespace korvane
