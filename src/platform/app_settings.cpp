/*
 * Keeps the application's name=value settings in one file, with every access under one mutex. Read
 * creates a missing folder privately and returns Created without reading anything. On the first
 * call that finds the folder, it tightens the folder and file permissions, then parses the whole
 * file to return one value. WriteAppSetting rereads the file, replaces one value and rewrites the
 * whole file through WriteFileSafely, so the other values survive.
 */
#include "platform/app_settings.hpp"

#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <system_error>

#include "common/text.hpp"
#include "platform/private_files.hpp"
#include "platform/safe_file.hpp"

namespace korvane {

namespace fs = std::filesystem;

namespace {

// A missing file is success with no values, which lets the first write create it. An error while
// checking existence, an unopenable file or a read error is failure, and values is left untouched.
bool ReadValues(const fs::path& file, SettingsValues& values) {
  std::error_code ec;
  if (!fs::exists(file, ec)) return !ec;
  std::ifstream in(file, std::ios::binary);
  if (!in) return false;
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) return false;
  values = ParseSettingsText(text);
  return true;
}

// A value is one line of text: line breaks would split it on the next read.
std::string OneLine(std::string_view text) {
  std::string line(text);
  for (char& c : line) {
    if (c == '\n' || c == '\r') c = ' ';
  }
  return line;
}

}  // namespace

SettingsValues ParseSettingsText(std::string_view text) {
  SettingsValues values;
  while (!text.empty()) {
    const std::size_t end = std::min(text.find('\n'), text.size());
    const std::string_view line = Trim(text.substr(0, end));
    // The min stops a final line without '\n' from removing past the end. That makes the text
    // empty and ends the loop.
    text.remove_prefix(std::min(end + 1, text.size()));
    if (line.empty() || line.front() == '#' || line.front() == ';' || line.front() == '[') continue;
    const auto eq = line.find('=');
    if (eq == std::string_view::npos) continue;
    // The split is at the first '=', so "k=a=b" stores "a=b" under k. A repeated name overwrites
    // the earlier value.
    values[std::string(Trim(line.substr(0, eq)))] = std::string(Trim(line.substr(eq + 1)));
  }
  return values;
}

std::string SettingsText(const SettingsValues& values) {
  std::string text;
  // The map is sorted, so names come out in order. Comment and section lines that were read are
  // not written back.
  for (const auto& [name, value] : values) text += OneLine(name) + '=' + OneLine(value) + '\n';
  return text;
}

// file_ is built from folder_, which works only because folder_ is declared first.
AppSettings::AppSettings(fs::path folder) : folder_(std::move(folder)), file_(folder_ / "settings.ini") {}

AppSettings::ReadResult AppSettings::Read(const std::string& name) const {
  std::lock_guard lock(mutex_);
  ReadResult result;
  std::error_code ec;
  if (!fs::exists(folder_, ec)) {
    result.key = EnsurePrivateDirectory(folder_) ? KeyState::Created : KeyState::Unavailable;
    return result;
  }
  // tightened_ is mutable so the const Read can set it, and the mutex guards it.
  if (!tightened_) {
    // Settings of earlier versions were created open to everyone.
    KeepPrivate("the settings folder", {folder_, file_});
    tightened_ = true;
  }
  // A path that is not a folder, or one without read, write and search access, leaves the result
  // Unavailable.
  if (!fs::is_directory(folder_, ec) || ::access(folder_.c_str(), R_OK | W_OK | X_OK) != 0) return result;
  SettingsValues values;
  if (!ReadValues(file_, values)) return result;
  result.key = KeyState::Opened;
  if (auto it = values.find(name); it != values.end()) result.value = it->second;
  return result;
}

int AppSettings::ReadAppSetting(const std::string& name) const {
  const ReadResult result = Read(name);
  return result.key == KeyState::Opened ? LeadingNumber(result.value) : 0;
}

bool AppSettings::WriteAppSetting(const std::string& name, const std::string& text) {
  std::lock_guard lock(mutex_);
  std::error_code ec;
  if (!fs::is_directory(folder_, ec)) return false;
  SettingsValues values;
  // An existing file that cannot be read stops the write instead of being replaced by a file
  // holding only this value.
  if (!ReadValues(file_, values)) return false;
  values[OneLine(name)] = OneLine(text);
  // An empty error code converts to false, so success returns true.
  return !WriteFileSafely(file_, SettingsText(values), FileAccess::kPrivate);
}

}  // namespace korvane
