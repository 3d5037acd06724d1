#pragma once

#include <chrono>
#include <map>
#include <mutex>
#include <optional>
#include <vector>

#include "worker/mouse_image.hpp"

namespace korvane {

// When the worker sends a change the mouse did not take again, while the
// mouse stays reachable: after `first`, then twice as long each time, never
// longer than `longest`.
struct RetrySchedule {
  std::chrono::milliseconds first{1000};
  std::chrono::milliseconds longest{30000};

  // The wait after `failed_passes` passes in a row left something unsent (1 or more).
  std::chrono::milliseconds DelayAfter(int failed_passes) const;
};

// What the connected mouse holds as far as the worker knows: the payloads
// it acknowledged, by what they set. Nothing is known after a connection,
// a link or a reset, so everything counts as not held until it is sent
// again. Also keeps what the last pass left unacknowledged and when to try
// again. The worker changes it; any thread may ask what is not yet on the
// mouse.
class MouseSync final {
 public:
  using Clock = std::chrono::steady_clock;

  void SetSchedule(RetrySchedule schedule);

  // Nothing is known to be held any more (and nothing waits for a retry).
  void Forget();
  // This payload is no longer known to be held (the mouse changed it).
  void Forget(const PayloadKey& key);

  bool Holds(const ImagePayload& payload) const;
  void Acknowledged(const ImagePayload& payload);

  // A pass over the image ended with these payloads not acknowledged (none:
  // the mouse holds the whole image). With something left and retry set,
  // the next pass is due after the schedule's delay; otherwise none is.
  void PassEnded(std::vector<PayloadKey> unacknowledged, bool retry);
  // A pass could not be made (the image could not be built): the next is
  // due after the schedule's delay.
  void RetryLater();
  // A pass is due at once (the mouse may hold something else than it was
  // known to).
  void RetryNow();
  // What the last pass left unacknowledged.
  std::vector<PayloadKey> Unacknowledged() const;
  // When the next retry is due, if one is.
  std::optional<Clock::time_point> RetryAt() const;

 private:
  mutable std::mutex mutex_;
  RetrySchedule schedule_;
  std::map<PayloadKey, std::vector<std::uint8_t>> held_;
  std::vector<PayloadKey> unacknowledged_;
  int failed_passes_ = 0;
  std::optional<Clock::time_point> retry_at_;
};

}  // namespace korvane
