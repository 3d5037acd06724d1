#pragma once

#include <optional>

namespace korvane {

// Takes SIGINT, SIGTERM and SIGHUP out of the hands of their default
// action, which ends the process at once, and turns each into a byte on a
// pipe, so that the program decides in its own loop what a request to end
// means (a firmware flash must not be cut off). One at a time per process;
// destroying it puts the default action back.
class TerminationSignals final {
 public:
  TerminationSignals();
  ~TerminationSignals();
  TerminationSignals(const TerminationSignals&) = delete;
  TerminationSignals& operator=(const TerminationSignals&) = delete;

  // Readable while a signal waits to be taken (for poll or a socket notifier).
  int Fd() const { return read_fd_; }
  // The next signal that arrived, without waiting; nullopt when none did.
  std::optional<int> Take();

  // Ends the process as the signal's default action does, so that whoever
  // started it sees it end by that signal.
  [[noreturn]] static void EndBy(int signal);

 private:
  int read_fd_ = -1;
};

}  // namespace korvane
