/*
 * Restricts folders and files to their owner. EnsurePrivateDirectory creates a path one level at a
 * time at 0700. TightenToOwner removes group and other bits from the user's own regular files and
 * folders. KeepPrivate runs it and reports any change on standard error.
 */
#include "platform/private_files.hpp"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <iostream>
#include <sstream>
#include <system_error>

namespace korvane {

namespace fs = std::filesystem;

bool EnsurePrivateDirectory(const fs::path& folder) {
  std::error_code error;
  if (fs::is_directory(folder, error)) return true;
  fs::path level;
  // Components are created in order. An absolute path starts with "/", whose mkdir fails with
  // EEXIST and is passed over.
  for (const fs::path& part : folder) {
    level /= part;
    if (::mkdir(level.c_str(), 0700) != 0 && errno != EEXIST) return false;
  }
  // Catches a level that already existed as something other than a folder.
  return fs::is_directory(folder, error);
}

std::vector<fs::path> TightenToOwner(const std::vector<fs::path>& paths) {
  std::vector<fs::path> tightened;
  for (const fs::path& path : paths) {
    struct stat info {};
    // lstat does not follow links, so a link fails the type test below.
    if (::lstat(path.c_str(), &info) != 0 || info.st_uid != ::geteuid()) continue;
    if (!S_ISREG(info.st_mode) && !S_ISDIR(info.st_mode)) continue;
    if ((info.st_mode & 077) == 0) continue;
    // The 07700 mask keeps the owner bits and the setuid, setgid and sticky bits, so 0755 becomes
    // 0700.
    if (::chmod(path.c_str(), info.st_mode & 07700) == 0) tightened.push_back(path);
  }
  return tightened;
}

void KeepPrivate(std::string_view what, const std::vector<fs::path>& paths) {
  const std::vector<fs::path> tightened = TightenToOwner(paths);
  if (tightened.empty()) return;
  std::ostringstream line;
  line << "korvane: " << what << " was open to other users; now only you may use it:";
  for (const fs::path& path : tightened) line << ' ' << path.string();
  std::cerr << line.str() << '\n';
}

}  // namespace korvane
