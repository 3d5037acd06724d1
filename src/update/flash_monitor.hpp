#pragma once

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <mutex>

namespace korvane {

// Whether a firmware image is being written to the mouse, and how long that
// has left. Once the start command may have gone out, the image must be
// written to its end: a mouse left with half an image may not work until it
// is flashed again. So an upgrade can be cancelled only before that, and
// whatever wants to end the program (closing the window, a signal, the end
// of the session) asks here and waits.
//
// Thread-safe: the worker writes, any thread asks.
class FlashMonitor final {
 public:
  // What a report takes at the least (the mouse's 1 ms USB frame), used for
  // the estimate before the first report was written.
  static constexpr std::chrono::milliseconds kReportTime{1};

  // A new upgrade: a cancellation of an earlier one no longer counts.
  void Prepare();
  // Stops the upgrade before it writes anything; false when the writing has
  // begun, which then goes on to its end.
  bool Cancel();
  bool Cancelled() const;

  // The writing phase of `reports` reports begins, unless the upgrade was
  // cancelled (false).
  bool BeginWriting(std::size_t reports);
  void ReportWritten();
  void EndWriting();

  bool Writing() const;
  // About how long the writing has left, rounded up to whole seconds: from
  // the pace so far, or before the first report at kReportTime each; 0 when
  // nothing is being written.
  std::chrono::seconds TimeLeft() const;
  // Returns once no writing phase runs.
  void WaitUntilWritten() const;

 private:
  using Clock = std::chrono::steady_clock;

  mutable std::mutex mutex_;
  mutable std::condition_variable ended_;
  bool cancelled_ = false;
  bool writing_ = false;
  std::size_t total_ = 0;
  std::size_t written_ = 0;
  Clock::time_point began_;
};

// Ends a writing phase when it goes out of scope, whichever way the writing
// stopped.
class WritingPhase final {
 public:
  explicit WritingPhase(FlashMonitor& monitor) : monitor_(monitor) {}
  ~WritingPhase() { monitor_.EndWriting(); }
  WritingPhase(const WritingPhase&) = delete;
  WritingPhase& operator=(const WritingPhase&) = delete;

 private:
  FlashMonitor& monitor_;
};

}  // namespace korvane
