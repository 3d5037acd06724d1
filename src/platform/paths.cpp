#include "platform/paths.hpp"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <system_error>
#include <vector>

namespace korvane {

namespace fs = std::filesystem;

namespace {

// $HOME, else the home the password database gives the user. A user
// without either gets a folder that does not exist, so that nothing is
// kept at all rather than kept where others could read or plant it.
fs::path HomeFolder() {
  const char* home = std::getenv("HOME");
  if (home && *home == '/') return fs::path(home);
  long size = ::sysconf(_SC_GETPW_R_SIZE_MAX);
  std::vector<char> buffer(size > 0 ? static_cast<std::size_t>(size) : 16384);
  passwd entry{};
  passwd* found = nullptr;
  if (::getpwuid_r(::geteuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found && found->pw_dir &&
      *found->pw_dir == '/') {
    return fs::path(found->pw_dir);
  }
  return fs::path("/nonexistent");
}

fs::path XdgFolder(const char* variable, const char* fallback_below_home) {
  const char* value = std::getenv(variable);
  // A relative value is invalid for XDG variables and is ignored.
  if (value && *value == '/') return fs::path(value);
  return HomeFolder() / fallback_below_home;
}

}  // namespace

fs::path ExecutableFolder() {
  std::error_code ec;
  fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  if (ec) return fs::current_path(ec);
  return exe.parent_path();
}

fs::path ResourcesFolder(const std::optional<fs::path>& override_folder) {
  if (override_folder) return *override_folder;
  const fs::path beside = ExecutableFolder();
  std::error_code ec;
  if (fs::exists(beside / "config.xml", ec)) return beside;
  return beside.parent_path() / "share" / "korvane";
}

std::string PathComponent(const std::string& caption) {
  std::string out = caption;
  for (char& c : out) {
    if (c == '/' || c == '\0') c = '_';
  }
  return out;
}

fs::path DataFolder(const std::string& caption, const std::optional<fs::path>& override_folder) {
  if (override_folder) return *override_folder;
  return XdgFolder("XDG_DATA_HOME", ".local/share") / (PathComponent(caption) + " Files");
}

fs::path XdgConfigHome() { return XdgFolder("XDG_CONFIG_HOME", ".config"); }

fs::path ConfigFolder(const std::string& caption) { return XdgConfigHome() / PathComponent(caption); }

bool EnsureDirectory(const fs::path& folder) {
  std::error_code ec;
  if (fs::is_directory(folder, ec)) return true;
  fs::create_directories(folder, ec);
  return !ec && fs::is_directory(folder, ec);
}

}  // namespace korvane
