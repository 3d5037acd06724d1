/*
 * Finds a program that opens the desktop's mouse settings and starts it.
 * SystemMouseSettingsCommand makes two passes over the fixed panel table. The first takes an
 * installed panel whose desktop name is an entry of the colon-separated desktop list. The second
 * takes the first installed panel in table order. OpenSystemMouseSettings supplies
 * XDG_CURRENT_DESKTOP and a PATH search as `installed`, spawns the chosen program and leaves a
 * detached thread to reap it.
 */
#include "performance/pointer_settings.hpp"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <thread>

extern char** environ;

namespace korvane {

namespace {

// Each desktop's own mouse settings: the names it gives itself in
// XDG_CURRENT_DESKTOP and the command that opens the panel.
struct DesktopPanel {
  std::vector<std::string_view> desktops;
  std::vector<std::string> command;
};

// The table is built once, on the first call, and its order decides which panel the second pass
// picks.
const std::vector<DesktopPanel>& Panels() {
  static const std::vector<DesktopPanel> panels{
      {{"GNOME", "Unity", "Budgie"}, {"gnome-control-center", "mouse"}},
      {{"KDE"}, {"systemsettings", "kcm_mouse"}},
      {{"XFCE"}, {"xfce4-mouse-settings"}},
      {{"X-Cinnamon", "Cinnamon"}, {"cinnamon-settings", "mouse"}},
      {{"MATE"}, {"mate-mouse-properties"}},
      {{"LXQt"}, {"lxqt-config-input"}},
  };
  return panels;
}

// Compares whole entries between ':' separators, not substrings. For "ubuntu:GNOME" and "GNOME",
// the first entry "ubuntu" fails, start becomes 7, find returns npos, end is 12, and "GNOME"
// matches.
bool Contains(std::string_view desktops, std::string_view name) {
  std::size_t start = 0;
  // The `<=` also checks an empty entry after a trailing ':'. After the last entry, start becomes
  // size + 1 and the loop ends.
  while (start <= desktops.size()) {
    const std::size_t end = std::min(desktops.find(':', start), desktops.size());
    if (desktops.substr(start, end - start) == name) return true;
    start = end + 1;
  }
  return false;
}

bool InPath(const std::string& program) {
  const char* path = std::getenv("PATH");
  std::istringstream folders(path ? path : "");
  std::string folder;
  while (std::getline(folders, folder, ':')) {
    // Empty PATH entries are skipped rather than read as the current folder.
    if (!folder.empty() && access((std::filesystem::path(folder) / program).c_str(), X_OK) == 0) return true;
  }
  return false;
}

}  // namespace

std::vector<std::string> SystemMouseSettingsCommand(std::string_view current_desktop,
                                                    const std::function<bool(const std::string&)>& installed) {
  for (const DesktopPanel& panel : Panels()) {
    const bool current = std::any_of(panel.desktops.begin(), panel.desktops.end(),
                                     [&](std::string_view name) { return Contains(current_desktop, name); });
    if (current && installed(panel.command.front())) return panel.command;
  }
  for (const DesktopPanel& panel : Panels()) {
    if (installed(panel.command.front())) return panel.command;
  }
  return {};
}

bool OpenSystemMouseSettings() {
  const char* desktop = std::getenv("XDG_CURRENT_DESKTOP");
  // With the variable unset no desktop name matches, so only the second pass can choose.
  const std::vector<std::string> command = SystemMouseSettingsCommand(desktop ? desktop : "", InPath);
  if (command.empty()) return false;
  std::vector<char*> argv;
  // posix_spawnp takes non-const pointers. The strings stay alive in `command` until the spawn
  // returns.
  for (const std::string& arg : command) argv.push_back(const_cast<char*>(arg.c_str()));
  argv.push_back(nullptr);
  pid_t panel = 0;
  if (posix_spawnp(&panel, argv[0], nullptr, nullptr, argv.data(), environ) != 0) return false;
  // The caller goes on at once; a thread of its own reaps the panel when
  // the user closes it.
  std::thread([panel] { waitpid(panel, nullptr, 0); }).detach();
  return true;
}

}  // namespace korvane
