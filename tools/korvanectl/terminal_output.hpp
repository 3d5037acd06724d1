#pragma once

#include <memory>

namespace korvane::cli {

// Keeps what korvanectl prints from driving the terminal. While it lives,
// everything written to standard output and standard error goes out with
// its control characters and stray bytes escaped (EscapedControls), line
// by line, so a macro name, a description, a product string or a path
// holding ESC or BEL shows as "\x1b" instead of rewriting the terminal.
// Line breaks pass. JSON text passes unchanged but for raw C1 characters,
// which become "\u0080" to "\u009f", the same text to a JSON reader.
class TerminalSafeOutput final {
 public:
  TerminalSafeOutput();
  // Writes what is still held and gives the streams their own buffers back.
  ~TerminalSafeOutput();
  TerminalSafeOutput(const TerminalSafeOutput&) = delete;
  TerminalSafeOutput& operator=(const TerminalSafeOutput&) = delete;

 private:
  class Filter;
  std::unique_ptr<Filter> out_;
  std::unique_ptr<Filter> err_;
};

}  // namespace korvane::cli
