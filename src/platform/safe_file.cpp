#include "platform/safe_file.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <random>
#include <string>

namespace korvane {

namespace fs = std::filesystem;

namespace {

constexpr int kNameAttempts = 64;

std::error_code LastError() { return {errno, std::system_category()}; }

// ".<name>.<six random letters or digits>": hidden, and unguessable so that
// nobody can place anything under that name beforehand.
std::string TemporaryName(const fs::path& target) {
  static constexpr char kLetters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
  static constexpr std::size_t kCount = sizeof kLetters - 1;
  std::random_device random;
  std::string name = "." + target.filename().string() + ".";
  for (int i = 0; i < 6; ++i) name += kLetters[random() % kCount];
  return name;
}

// A new file in folder, opened for writing; -1 with errno set when none
// could be made.
int CreateTemporary(const fs::path& folder, const fs::path& target, mode_t mode, fs::path& made) {
  for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
    made = folder / TemporaryName(target);
    const int fd = ::open(made.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  return -1;
}

bool WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

// The rename is durable only once the folder's entry is on the disk; the
// target is already replaced, so a failure here is not the write's.
void SyncFolder(const fs::path& folder) {
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

}  // namespace

std::error_code WriteFileSafely(const fs::path& target, std::string_view bytes, FileAccess access) {
  const fs::path folder = target.has_parent_path() ? target.parent_path() : fs::path(".");
  fs::path temporary;
  const int fd = CreateTemporary(folder, target, access == FileAccess::kPrivate ? 0600 : 0666, temporary);
  if (fd < 0) return LastError();
  std::error_code error;
  if (!WriteAll(fd, bytes) || ::fsync(fd) != 0) error = LastError();
  if (::close(fd) != 0 && !error) error = LastError();
  if (!error && ::rename(temporary.c_str(), target.c_str()) != 0) error = LastError();
  if (error) {
    ::unlink(temporary.c_str());
    return error;
  }
  SyncFolder(folder);
  return {};
}

}  // namespace korvane
