/*
 * Tracks, under one mutex, which payloads the mouse acknowledged and when the next pass over the
 * image is due. Reconcile skips payloads that Holds reports and records each one sent with
 * Acknowledged, then hands what was left to PassEnded. The retry delay grows with each failed pass
 * in a row, and Forget with no key clears both the held bytes and any pending retry.
 */
#include "worker/mouse_sync.hpp"

#include <algorithm>

namespace korvane {

std::chrono::milliseconds RetrySchedule::DelayAfter(int failed_passes) const {
  std::chrono::milliseconds delay = first;
  // Doubles once per failed pass after the first and stops once the cap is reached; with the
  // defaults, three failed passes give 1000, 2000, then 4000 ms.
  for (int pass = 1; pass < failed_passes && delay < longest; ++pass) delay *= 2;
  // Doubling can overshoot the cap, so 16000 doubled to 32000 comes back as 30000.
  return std::min(delay, longest);
}

void MouseSync::SetSchedule(RetrySchedule schedule) {
  std::lock_guard lock(mutex_);
  schedule_ = schedule;
}

void MouseSync::Forget() {
  std::lock_guard lock(mutex_);
  held_.clear();
  failed_passes_ = 0;
  retry_at_.reset();
}

void MouseSync::Forget(const PayloadKey& key) {
  std::lock_guard lock(mutex_);
  held_.erase(key);
}

bool MouseSync::Holds(const ImagePayload& payload) const {
  std::lock_guard lock(mutex_);
  const auto it = held_.find(payload.key);
  // The bytes must match as well as the key, so a changed setting under the same command counts as
  // not held.
  return it != held_.end() && it->second == payload.bytes;
}

void MouseSync::Acknowledged(const ImagePayload& payload) {
  std::lock_guard lock(mutex_);
  held_[payload.key] = payload.bytes;
}

void MouseSync::PassEnded(std::vector<PayloadKey> unacknowledged, bool retry) {
  std::lock_guard lock(mutex_);
  unacknowledged_ = std::move(unacknowledged);
  if (unacknowledged_.empty() || !retry) {
    failed_passes_ = 0;
    retry_at_.reset();
    return;
  }
  ++failed_passes_;
  retry_at_ = Clock::now() + schedule_.DelayAfter(failed_passes_);
}

void MouseSync::RetryLater() {
  std::lock_guard lock(mutex_);
  ++failed_passes_;
  retry_at_ = Clock::now() + schedule_.DelayAfter(failed_passes_);
}

void MouseSync::RetryNow() {
  std::lock_guard lock(mutex_);
  retry_at_ = Clock::now();
}

std::vector<PayloadKey> MouseSync::Unacknowledged() const {
  std::lock_guard lock(mutex_);
  return unacknowledged_;
}

std::optional<MouseSync::Clock::time_point> MouseSync::RetryAt() const {
  std::lock_guard lock(mutex_);
  return retry_at_;
}

}  // namespace korvane
