#pragma once

#include <filesystem>
#include <string_view>
#include <system_error>

namespace korvane {

// Who may read a file the programs write.
enum class FileAccess {
  kPrivate,  // the user alone (0600): settings
  kShared,   // what the user's umask allows of 0666: exports, the autostart entry
};

// Replaces target with bytes, the one way the programs write a file. The
// bytes go to a new temporary file in the target's folder, created
// exclusively and never through a symbolic link, are flushed to the disk and
// renamed over the target; the folder is then synced so the rename survives
// a crash. A symbolic link at the target is replaced, never followed. On a
// failure the temporary is removed and the target is left as it was.
// Returns what failed; an empty code on success.
std::error_code WriteFileSafely(const std::filesystem::path& target, std::string_view bytes, FileAccess access);

}  // namespace korvane
