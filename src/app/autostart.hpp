#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace korvane {

// The logon autostart entry of the desktop: "<folder>/<application id>.desktop"
// named after the caption, whose Exec line starts the program with "-autorun".
// Earlier versions named the file after the caption; such an entry counts as
// present and is replaced by Write and deleted by Remove, so the box never
// shows off while the desktop still starts the program. Its presence is what
// "start with the system" means; its content is never read back.
class AutostartEntry final {
 public:
  // folder: normally $XDG_CONFIG_HOME/autostart.
  AutostartEntry(std::filesystem::path folder, const std::string& caption, std::string program);

  enum class WriteResult {
    kWritten,
    kUnsafePath,  // the program path holds a control character or is no UTF-8 text: nothing written
    kFailed,      // the folder or the file could not be written
  };

  bool Exists() const;
  // Creates the folder when missing and writes the entry with
  // WriteFileSafely, then removes an entry of the earlier name.
  WriteResult Write() const;
  void Remove() const;
  const std::filesystem::path& File() const { return file_; }

  // The Exec value as the desktop entry rules write it: the program path,
  // quoted when it holds a reserved character (inside the quotes '"', '`',
  // '$' and '\' get a backslash), every backslash then doubled once more
  // as a string value's escape, '%' written "%%", then " -autorun".
  // nullopt for a path that holds a control character (a line break would
  // start a line of its own) or is no UTF-8 text: no escape can carry it.
  static std::optional<std::string> ExecLine(std::string_view program);

 private:
  std::filesystem::path file_;
  std::filesystem::path former_file_;
  std::string caption_;
  std::string program_;
};

// $XDG_CONFIG_HOME/autostart (or ~/.config/autostart).
std::filesystem::path DefaultAutostartFolder();

}  // namespace korvane
