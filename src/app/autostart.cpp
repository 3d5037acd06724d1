/*
 * Writes, detects and removes the desktop's autostart entry: a .desktop file in the given folder
 * whose Exec line runs the program with -autorun. Two paths are kept: one named after the
 * application id, the other after the caption. Exists counts either of them as present, Write
 * writes the first and deletes the second, and Remove deletes both. ExecLine builds the escaped
 * command line, and when it gives nullopt, Write writes nothing.
 */
#include "app/autostart.hpp"

#include <system_error>

#include "common/text.hpp"
#include "platform/application_id.hpp"
#include "platform/paths.hpp"
#include "platform/private_files.hpp"
#include "platform/safe_file.hpp"

namespace korvane {

namespace {

// The caption as one line of the entry: a control character becomes a space.
std::string OneLineName(std::string_view caption) {
  // Bytes from 0x80 up are kept, so UTF-8 letters survive; "Mouse\tTool" becomes "Mouse Tool".
  std::string name(caption);
  for (char& c : name) {
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = ' ';
  }
  return name;
}

}  // namespace

AutostartEntry::AutostartEntry(std::filesystem::path folder, const std::string& caption, std::string program)
    : file_(folder / (std::string(kApplicationId) + ".desktop")),
      former_file_(folder / (PathComponent(caption.empty() ? std::string("korvane") : caption) + ".desktop")),
      caption_(caption),
      program_(std::move(program)) {}

bool AutostartEntry::Exists() const {
  // The error_code overloads keep a missing or unreadable folder from throwing; such a failure
  // just reads as no entry.
  std::error_code error;
  return std::filesystem::is_regular_file(file_, error) || std::filesystem::is_regular_file(former_file_, error);
}

std::optional<std::string> AutostartEntry::ExecLine(std::string_view program) {
  if (HasControlCharacter(program) || !IsValidUtf8(program)) return std::nullopt;
  bool quote = false;
  std::string escaped;
  for (const char c : program) {
    if (c == ' ' || c == '\t' || c == '\'' || c == '>' || c == '<' || c == '~' || c == '|' || c == '&' || c == ';' ||
        c == '$' || c == '*' || c == '?' || c == '#' || c == '(' || c == ')' || c == '`' || c == '"' || c == '\\') {
      quote = true;
    }
    // Inside quotes these four are escaped with a backslash; the desktop
    // entry format then escapes every backslash once more, so a backslash
    // of the path becomes four.
    if (c == '\\') {
      escaped += "\\\\\\\\";
      continue;
    }
    if (c == '"' || c == '`' || c == '$') escaped += "\\\\";
    // '%' never forces quotes: "/opt/50%/run" becomes "/opt/50%%/run -autorun".
    if (c == '%') {
      escaped += "%%";
      continue;
    }
    escaped += c;
  }
  return (quote ? "\"" + escaped + "\"" : escaped) + " -autorun";
}

AutostartEntry::WriteResult AutostartEntry::Write() const {
  const std::optional<std::string> exec = ExecLine(program_);
  if (!exec) return WriteResult::kUnsafePath;
  if (!EnsurePrivateDirectory(file_.parent_path())) return WriteResult::kFailed;
  const std::string entry = std::string("[Desktop Entry]\n") + "Type=Application\n" + "Name=" + OneLineName(caption_) +
                            "\n" + "Exec=" + *exec + "\n" + "Icon=" + kApplicationId + "\n" + "Terminal=false\n" +
                            "X-GNOME-Autostart-enabled=true\n";
  if (WriteFileSafely(file_, entry, FileAccess::kShared)) return WriteResult::kFailed;
  std::error_code error;
  // When the caption's name gives the same path as the application id, both are one file, and
  // removing it here would delete the entry just written; failures to remove are ignored.
  if (former_file_ != file_) std::filesystem::remove(former_file_, error);
  return WriteResult::kWritten;
}

void AutostartEntry::Remove() const {
  std::error_code error;
  std::filesystem::remove(file_, error);
  std::filesystem::remove(former_file_, error);
}

std::filesystem::path DefaultAutostartFolder() { return XdgConfigHome() / "autostart"; }

}  // namespace korvane
