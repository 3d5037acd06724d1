#pragma once

#include <filesystem>
#include <string_view>
#include <vector>

namespace korvane {

// Creates the folder and every missing parent, each level it makes open to
// the user alone (0700). An existing folder is success and is left as it is.
bool EnsurePrivateDirectory(const std::filesystem::path& folder);

// Takes every permission of the group and of others from each path that
// exists, is a regular file or a folder (never a symbolic link) and belongs
// to the user; returns the paths that had any. A folder of 0755 becomes
// 0700, a file of 0644 0600, a file of 0444 0400.
std::vector<std::filesystem::path> TightenToOwner(const std::vector<std::filesystem::path>& paths);

// TightenToOwner, then one line on standard error naming what (the settings
// database, say) and the paths that were open to other users.
void KeepPrivate(std::string_view what, const std::vector<std::filesystem::path>& paths);

}  // namespace korvane
