#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <string_view>

namespace korvane {

// The values of a settings.ini, by name.
using SettingsValues = std::map<std::string, std::string, std::less<>>;

// Reads settings.ini's name=value lines: names and values trimmed, blank
// lines, lines starting with '#', ';' or '[' and lines without '=' skipped,
// the last of a repeated name kept.
SettingsValues ParseSettingsText(std::string_view text);
// The values as settings.ini holds them, one line each; a line break inside
// a name or value becomes a space.
std::string SettingsText(const SettingsValues& values);

// Small named string values of the application ("LCID", "DeviceType",
// "exit_mode", "autorun_minimize"), kept as name=value lines in
// settings.ini inside the application's configuration folder. The folder
// and the file are the user's alone (0700 and 0600): a folder or file of an
// earlier version that others could read is tightened on the first read.
class AppSettings final {
 public:
  // What happened when the settings were opened for reading and writing.
  enum class KeyState {
    Opened,      // the folder existed and is writable
    Created,     // the folder did not exist and was created
    Unavailable  // any other failure (not writable, unreadable file)
  };

  struct ReadResult {
    KeyState key = KeyState::Unavailable;
    std::string value;  // empty when absent
  };

  explicit AppSettings(std::filesystem::path folder);

  AppSettings(const AppSettings&) = delete;
  AppSettings& operator=(const AppSettings&) = delete;

  const std::filesystem::path& Folder() const { return folder_; }

  // Opens the settings with full access, creating the folder (and its
  // missing parents) when missing, and reads one value.
  ReadResult Read(const std::string& name) const;

  // The value read with the leading-digits rule; 0 when absent, when the
  // folder had to be created, and on any failure.
  int ReadAppSetting(const std::string& name) const;

  // Writes one value, replacing settings.ini with WriteFileSafely. The
  // folder is not created: when it does not exist the write fails, silently
  // for callers that ignore the result.
  bool WriteAppSetting(const std::string& name, const std::string& text);

 private:
  std::filesystem::path folder_;
  std::filesystem::path file_;
  mutable std::mutex mutex_;
  mutable bool tightened_ = false;
};

}  // namespace korvane
