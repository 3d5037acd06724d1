/*
 * Keeps the cancel flag, writing flag, report counts and start time under one mutex, so the
 * upgrade worker and any other thread agree on whether cancelling is still allowed. The calls run
 * in order: Prepare, BeginWriting, one ReportWritten per report, then EndWriting. Because Cancel
 * and BeginWriting each test the other's flag under the same lock, only one of them can succeed.
 */
#include "update/flash_monitor.hpp"

#include <algorithm>

namespace korvane {

void FlashMonitor::Prepare() {
  const std::lock_guard lock(mutex_);
  cancelled_ = false;
}

bool FlashMonitor::Cancel() {
  const std::lock_guard lock(mutex_);
  if (writing_) return false;
  cancelled_ = true;
  return true;
}

bool FlashMonitor::Cancelled() const {
  const std::lock_guard lock(mutex_);
  return cancelled_;
}

bool FlashMonitor::BeginWriting(std::size_t reports) {
  const std::lock_guard lock(mutex_);
  if (cancelled_) return false;
  writing_ = true;
  total_ = reports;
  written_ = 0;
  began_ = Clock::now();
  return true;
}

void FlashMonitor::ReportWritten() {
  const std::lock_guard lock(mutex_);
  ++written_;
}

void FlashMonitor::EndWriting() {
  {
    const std::lock_guard lock(mutex_);
    writing_ = false;
  }
  // The waiters are woken after the lock is released, so each one can take the lock right away and
  // see writing_ false.
  ended_.notify_all();
}

bool FlashMonitor::Writing() const {
  const std::lock_guard lock(mutex_);
  return writing_;
}

std::chrono::seconds FlashMonitor::TimeLeft() const {
  const std::lock_guard lock(mutex_);
  if (!writing_) return std::chrono::seconds(0);
  const std::size_t left = total_ > written_ ? total_ - written_ : 0;
  // Example: 100 reports with 20 written after 2 s gives 100 ms each, so 80 left comes to 8 s.
  // Before any report, 100 reports at 1 ms is 0.1 s, which rounds up to 1 s.
  const auto per_report = written_ == 0 ? std::chrono::duration_cast<Clock::duration>(kReportTime)
                                        : (Clock::now() - began_) / static_cast<long>(written_);
  const auto estimate = per_report * static_cast<long>(left);
  const auto whole = std::chrono::ceil<std::chrono::seconds>(estimate);
  return std::max(whole, std::chrono::seconds(1));
}

void FlashMonitor::WaitUntilWritten() const {
  std::unique_lock lock(mutex_);
  ended_.wait(lock, [this] { return !writing_; });
}

}  // namespace korvane
